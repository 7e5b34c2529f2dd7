/*
 * Draws the housing screen from two stored numbers, the coin total and the level, and sells the
 * next level. UpdateHousing rereads both and sets labels, buttons and stages, so a change is
 * stored first and then redrawn. ProcessLevelUp checks the pressed level against the stored one,
 * pays through AddCoin, stores the new level, redraws and then starts the level-up animation and
 * effect.
 */
#include "lobby/UIManagerHousing.h"

#include <string>

#include "data/Util.h"
#include "engine/BackHandler.h"
#include "engine/PreferenceStore.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "lobby/HousingNames.h"
#include "lobby/LobyNames.h"
#include "ui/UILabel.h"

namespace {
constexpr const char* kLevelKey = "Housing_LV";

void SetShown(engine::GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}
}  // namespace

int UIManagerHousing::PriceOfNextLevel(int level) {
    switch (level) {
        case 1:
            return 500;
        case 2:
            return 1000;
        case 3:
            return 2000;
        case 4:
            return 3000;
        default:
            return 0;
    }
}

int UIManagerHousing::ShownLevel(int storedLevel) {
    if (storedLevel <= 0) return 1;
    if (storedLevel >= kMaxLevel) return kMaxLevel;
    return storedLevel;
}

void UIManagerHousing::Start() {
    CoinNum =
        engine::Ref<engine::GameObject>(Util::FindChild(&gameObject(), housing_names::kCoinNum));
    if (!engine::PlayerPrefs::HasKey(kLevelKey)) Util::SetPrefsValueInt(kLevelKey, 1);
    UpdateHousing();
    // Back over the housing screen leaves it for the lobby, as its back control does.
    auto* back = gameObject().AddComponent<engine::BackHandler>();
    back->onBack = [self = engine::Ref<UIManagerHousing>(this)] {
        UIManagerHousing* housing = self.Get();
        if (!housing) return false;
        housing->BackToLoby();
        return true;
    };
}

void UIManagerHousing::UpdateHousing() {
    if (auto* label = CoinNum ? CoinNum->GetComponent<ui::UILabel>() : nullptr)
        label->SetText(std::to_string(Util::GetPrefsValueInt("Coin")));
    int shown = ShownLevel(Util::GetPrefsValueInt(kLevelKey));
    engine::GameObject* self = &gameObject();
    if (auto* levelObject = Util::FindChild(self, housing_names::kLevelLabel)) {
        if (auto* label = levelObject->GetComponent<ui::UILabel>())
            label->SetText("Lv. " + std::to_string(shown));
    }
    if (shown < kMaxLevel) {
        // The buttons of levels 1 to 4 go off before the one for the shown level comes on, so the
        // button of the level just left does not remain after a purchase.
        for (int n = 1; n < kMaxLevel; ++n)
            SetShown(Util::FindChild(self, housing_names::LevelButton(n)), false);
        SetShown(Util::FindChild(self, housing_names::LevelButton(shown)), true);
    } else {
        SetShown(Util::FindChild(self, housing_names::kUpgradeArea), false);
    }
    // Stages add up: level 3 shows LV[0] to LV[2] and hides LV[3] and LV[4]. LV[0] is left out of
    // the hiding loop because the shown level is at least 1.
    for (int k = 1; k < kMaxLevel; ++k) SetShown(LV[k].Get(), false);
    for (int k = 0; k < shown; ++k) SetShown(LV[k].Get(), true);
}

void UIManagerHousing::ProcessLevelUp(int Level) {
    if (Level < 1 || Level >= kMaxLevel) return;
    // Only the current level's control buys: a press that arrives after the level changed
    // (a stale control) must neither pay twice nor move the level down.
    if (Level != ShownLevel(Util::GetPrefsValueInt(kLevelKey))) return;
    // Payment comes before the new level is stored, so a refusal leaves both coins and level
    // unchanged.
    if (!AddCoin(PriceOfNextLevel(Level))) return;
    Util::SetPrefsValueInt(kLevelKey, Level + 1);
    // The redraw has to come first: it activates LV[Level], the stage of level Level + 1, whose
    // animator is played next.
    UpdateHousing();
    if (engine::GameObject* stage = LV[Level].Get()) {
        if (auto* animator = stage->GetComponent<engine::Animator>())
            animator->Play(housing_names::LevelUpState(Level + 1));
    }
    SetShown(LV_F[Level].Get(), true);
}

bool UIManagerHousing::AddCoin(int Value) {
    int coins = Util::GetPrefsValueInt("Coin");
    // Despite the name, the value is subtracted. Exactly 500 coins do not buy a 500-coin level;
    // 501 do and leave 1.
    if (Value >= coins) return false;
    Util::SetPrefsValueInt("Coin", coins - Value);
    return true;
}

void UIManagerHousing::BackToLoby() {
    engine::World::Get().LoadScene(loby_names::kScene);
}

bool UIManagerHousing::HandleEvent(std::string_view name) {
    if (name != housing_names::kBackToLobby) return false;
    BackToLoby();
    return true;
}
