// The upgrade panel: jump and move-speed levels of one character, 50 coins a level up to the
// level cap, where MAX takes the buy button's place and nothing is sold.
#include <charconv>
#include <cmath>

#include "data/DataManager.h"
#include "data/Util.h"
#include "engine/CharConv.h"
#include "engine/PreferenceStore.h"
#include "engine/animation/Animator.h"
#include "lobby/ListCharacter.h"
#include "lobby/LobbyText.h"
#include "lobby/UIManagerLobby.h"
#include "lobby/UITextureCharacter.h"
#include "run/UpgradeEffect.h"

namespace {

// Null for an empty panel reference as well as for a panel without an animator, so callers need
// one check.
engine::Animator* PanelAnimator(const engine::Ref<engine::GameObject>& panel) {
    return panel ? panel->GetComponent<engine::Animator>() : nullptr;
}

std::string LevelText(int level) {
    return "LV" + std::to_string(level);
}

// A per-level factor as a percentage with at most one decimal ("0.5", "1.5", "2").
std::string PercentText(float perLevel) {
    // Rounding happens in tenths of a percent: 0.015 * 1000 = 15, and 15 / 10 = 1.5. It also
    // removes float noise, since 0.015f widened to double is slightly below 0.015 and would
    // otherwise print as a long fraction.
    double tenths = std::round(double(perLevel) * 1000.0) / 10.0;
    char buf[32];
    auto [end, ec] = engine::ToChars(buf, buf + sizeof buf, tenths);
    // The text is built from the range up to end, because the buffer is not relied on to be
    // zero-terminated.
    return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

// Ties a stat to its level label, buy button and MAX label. The paths are relative to the upgrade
// panel.
struct UpgradeRow {
    EPlayerState stat;
    const char* levelPath;
    const char* buttonPath;
    const char* maxPath;
};
constexpr UpgradeRow kRows[] = {
    {EPlayerState::JumpUpSpeed, "GameObject_Upgrade/Jump_UP/Label_JumP_Lv",
     "GameObject_Upgrade/Jump_UP/Btn_Jump_Upgrade", "GameObject_Upgrade/Jump_UP/Label_Max"},
    {EPlayerState::MoveSpeed, "GameObject_Upgrade/Slow_Speed/Label_Speed_Lv",
     "GameObject_Upgrade/Slow_Speed/Btn_Speed_Upgrade", "GameObject_Upgrade/Slow_Speed/Label_Max"},
};

// A row at the cap shows MAX in place of its buy button.
void ShowBuyButton(engine::GameObject* panel, const UpgradeRow& row, bool atCap) {
    // The panel must not be null here; a missing button or MAX label is just skipped.
    if (engine::GameObject* button = panel->FindByPath(row.buttonPath)) button->SetActive(!atCap);
    if (engine::GameObject* max = panel->FindByPath(row.maxPath)) max->SetActive(atCap);
}

}  // namespace

// Reads the levels of CharacterWillUpgrade, so that has to be set before the call. Opening the
// panel and each purchase both end up here.
void UIManagerLobby::RefreshUpgradeLabels() {
    engine::GameObject* panel = LobbyUpgrade.Get();
    if (!panel) return;
    DataManager* data = DataManager::Instance();
    for (const UpgradeRow& row : kRows) {
        int level = data->GetStateValue(row.stat, CharacterWillUpgrade);
        lobby_text::SetText(panel->FindByPath(row.levelPath), LevelText(level));
        // A stored level above the cap counts as capped too.
        ShowBuyButton(panel, row, level >= DataManager::kMaxStateLevel);
    }
    // What a level does, from the numbers the run uses.
    std::string hint = ui::Localization::Get("Loby_Upgrade_Hint");
    // The position in this array is the number in the text's marker: {0} jump percent, {1} move
    // percent, {2} level cap, {3} price. Reordering it would put wrong numbers into every
    // translation.
    const std::string values[] = {
        PercentText(UpgradeEffect::kJumpPerLevel), PercentText(UpgradeEffect::kMovePerLevel),
        std::to_string(DataManager::kMaxStateLevel), std::to_string(kUpgradePrice)};
    for (size_t i = 0; i < std::size(values); ++i) {
        std::string mark = "{" + std::to_string(i) + "}";
        // Only the first occurrence of a marker is filled, and a translation may leave one out or
        // place them in another order.
        if (auto at = hint.find(mark); at != std::string::npos)
            hint.replace(at, mark.size(), values[i]);
    }
    lobby_text::SetText(panel->FindByPath("GameObject_Upgrade/Label_Upgrade_Hint"), hint);
}

void UIManagerLobby::OpenLobbyUpgrade(ELobyCharacterType type) {
    engine::GameObject* panel = LobbyUpgrade.Get();
    if (!panel) return;
    panel->SetActive(true);
    DataManager* data = DataManager::Instance();
    // Set before the refresh, which would otherwise show the levels of the character opened last.
    CharacterWillUpgrade = type;
    RefreshUpgradeLabels();
    if (auto* view = panel->FindByPath("GameObject_Upgrade/CharacterTexture")) {
        if (auto* texture = view->GetComponent<UITextureCharacter>())
            texture->SetLobyCharacterType(type);
    }
    lobby_text::SetTerm(panel->FindByPath("GameObject_Upgrade/Label_Upgrade_Name"),
                        data->GetUIName(type));
}

// With nothing centred the panel stays closed.
void UIManagerLobby::OpenLobbyUpgradeForCenter() {
    if (ListCharacter* entry = CenteredEntry()) OpenLobbyUpgrade(entry->LobyCharacterType());
}

void UIManagerLobby::CloseLobbyUpgrade() {
    if (LobbyUpgrade) LobbyUpgrade->SetActive(false);
}

// Sells one level of one stat. The stat decides what is bought; the category only picks the
// animation, so callers must pass a matching pair.
void UIManagerLobby::Upgrade(EPlayerState stat, UpgradeCategory category) {
    // Without a stored coin entry the call ends silently, unlike a balance that is too small,
    // which plays the failure animation.
    if (!engine::PlayerPrefs::HasKey("Coin")) return;
    DataManager* data = DataManager::Instance();
    // At the cap nothing is sold (the button says MAX).
    if (data->GetStateValue(stat, CharacterWillUpgrade) >= DataManager::kMaxStateLevel) return;
    int coin = Util::GetPrefsValueInt("Coin");
    // At a price of 50, a balance of 49 fails, while exactly 50 buys the level and leaves 0.
    if (coin < kUpgradePrice) {
        ShowFailUpgradeEffect();
        return;
    }
    if (!LobbyUpgrade) return;
    // The level is added first and the coins are taken only if that worked, so a refused level
    // costs nothing.
    if (!data->AddStateValue(stat, CharacterWillUpgrade)) return;
    Util::SetPrefsValueInt("Coin", coin - kUpgradePrice);
    RefreshUpgradeLabels();
    UpdateUI();
    // The lobby behind the panel shows the levels of the centred character, which may be the one
    // just upgraded.
    RefreshCenterInfo();
    ShowSuccessUpgradeEffect(category);
}

void UIManagerLobby::JumpUpgrade() {
    Upgrade(EPlayerState::JumpUpSpeed, UpgradeCategory::Jump);
}

void UIManagerLobby::SpeedUpgrade() {
    Upgrade(EPlayerState::MoveSpeed, UpgradeCategory::Speed);
}

// The reset lets a second purchase in quick succession play the animation from its start. A
// category other than Jump or Speed resets the panel and plays nothing.
void UIManagerLobby::ShowSuccessUpgradeEffect(UpgradeCategory Category) {
    engine::Animator* animator = PanelAnimator(LobbyUpgrade);
    if (!animator) return;
    animator->Rebind();
    if (Category == UpgradeCategory::Jump)
        animator->Play("Jump_Lv_UP");
    else if (Category == UpgradeCategory::Speed)
        animator->Play("Fest_Lv_UP");
}

// Reached only from a purchase with too few coins; no coins or levels change.
void UIManagerLobby::ShowFailUpgradeEffect() {
    if (engine::Animator* animator = PanelAnimator(LobbyUpgrade)) {
        animator->Rebind();
        animator->Play("not enough coins");
    }
}
