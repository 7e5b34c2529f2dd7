// The upgrade panel: jump and move-speed levels of one character, 50 coins a level.
#include "data/DataManager.h"
#include "data/Util.h"
#include "engine/PreferenceStore.h"
#include "engine/animation/Animator.h"
#include "lobby/ListCharacter.h"
#include "lobby/LobbyText.h"
#include "lobby/UIManagerLobby.h"
#include "lobby/UITextureCharacter.h"

namespace {

// Gives null both when the panel is gone and when it has no animator, so callers need a single
// check.
engine::Animator* PanelAnimator(const engine::Ref<engine::GameObject>& panel) {
    return panel ? panel->GetComponent<engine::Animator>() : nullptr;
}

std::string LevelText(int level) {
    return "LV" + std::to_string(level);
}

}  // namespace

// Fills the panel for one character and, as its last step, records that character in
// CharacterWillUpgrade. The upgrade buttons pass only a stat, so this record decides who receives
// the level. Without a panel the call returns early and the earlier choice stays.
void UIManagerLobby::OpenLobbyUpgrade(ELobyCharacterType type) {
    engine::GameObject* panel = LobbyUpgrade.Get();
    if (!panel) return;
    panel->SetActive(true);
    DataManager* data = DataManager::Instance();
    lobby_text::SetText(panel->FindByPath("GameObject_Upgrade/Jump_UP/Label_JumP_Lv"),
                        LevelText(data->GetStateValue(EPlayerState::JumpUpSpeed, type)));
    lobby_text::SetText(panel->FindByPath("GameObject_Upgrade/Slow_Speed/Label_Speed_Lv"),
                        LevelText(data->GetStateValue(EPlayerState::MoveSpeed, type)));
    if (auto* view = panel->FindByPath("GameObject_Upgrade/CharacterTexture")) {
        if (auto* texture = view->GetComponent<UITextureCharacter>()) texture->SetLobyCharacterType(type);
    }
    lobby_text::SetTerm(panel->FindByPath("GameObject_Upgrade/Label_Upgrade_Name"),
                        data->GetUIName(type));
    CharacterWillUpgrade = type;
}

void UIManagerLobby::OpenLobbyUpgradeForCenter() {
    if (ListCharacter* entry = CenteredEntry()) OpenLobbyUpgrade(entry->LobyCharacterType());
}

void UIManagerLobby::CloseLobbyUpgrade() {
    if (LobbyUpgrade) LobbyUpgrade->SetActive(false);
}

// Buys one level for CharacterWillUpgrade. All checks come before the first change, so a refused
// purchase alters neither level nor coins. With a price of 50, a balance of 120 becomes 70,
// exactly 50 still buys, and 49 plays the failure animation.
void UIManagerLobby::Upgrade(EPlayerState stat, std::string_view path, UpgradeCategory category) {
    // A store that has no "Coin" entry ends the call silently, without the failure animation.
    if (!engine::PlayerPrefs::HasKey("Coin")) return;
    int coin = Util::GetPrefsValueInt("Coin");
    if (coin < kUpgradePrice) {
        ShowFailUpgradeEffect();
        return;
    }
    engine::GameObject* panel = LobbyUpgrade.Get();
    if (!panel) return;
    DataManager* data = DataManager::Instance();
    data->AddStateValue(stat, CharacterWillUpgrade);
    // The label shows the level read back from DataManager, not a locally counted one, so it
    // matches what was stored.
    lobby_text::SetText(panel->FindByPath(path),
                        LevelText(data->GetStateValue(stat, CharacterWillUpgrade)));
    // The new balance comes from the amount read at the top, so a step added in between must not
    // change "Coin" itself.
    Util::SetPrefsValueInt("Coin", coin - kUpgradePrice);
    UpdateUI();
    RefreshCenterInfo();
    ShowSuccessUpgradeEffect(category);
}

void UIManagerLobby::JumpUpgrade() {
    Upgrade(EPlayerState::JumpUpSpeed, "GameObject_Upgrade/Jump_UP/Label_JumP_Lv",
            UpgradeCategory::Jump);
}

void UIManagerLobby::SpeedUpgrade() {
    Upgrade(EPlayerState::MoveSpeed, "GameObject_Upgrade/Slow_Speed/Label_Speed_Lv",
            UpgradeCategory::Speed);
}

void UIManagerLobby::ShowSuccessUpgradeEffect(UpgradeCategory Category) {
    engine::Animator* animator = PanelAnimator(LobbyUpgrade);
    if (!animator) return;
    animator->Rebind();
    // Another category would get the Rebind but no clip; a new upgrade kind needs its own branch
    // here.
    if (Category == UpgradeCategory::Jump)
        animator->Play("Jump_Lv_UP");
    else if (Category == UpgradeCategory::Speed)
        animator->Play("Fest_Lv_UP");
}

void UIManagerLobby::ShowFailUpgradeEffect() {
    if (engine::Animator* animator = PanelAnimator(LobbyUpgrade)) {
        animator->Rebind();
        animator->Play("not enough coins");
    }
}
