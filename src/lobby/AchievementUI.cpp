/*
 * Fills the achievement list and keeps its entries in step with saved progress. The first OnEnable
 * that finds the list object creates the entries; after that, OnEnable just refreshes them. Both
 * ways end in UpdateUI, which hands each child of the list to SetAchievement with its position
 * plus one as the achievement number. The order of the children must therefore match the table's
 * numbering.
 */
#include "lobby/AchievementUI.h"

#include <algorithm>
#include <string>

#include "data/DataManager.h"
#include "data/Util.h"
#include "engine/World.h"
#include "lobby/AchievementItem.h"
#include "lobby/LobyNames.h"
#include "ui/UIButton.h"
#include "ui/UIGrid.h"
#include "ui/UILabel.h"
#include "ui/UILocalize.h"
#include "ui/UISlider.h"

namespace names = loby_names;

namespace {
void Show(engine::GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}
std::string Cell(int n, std::string_view column) {
    return DataManager::Instance()->GetAchievementData(std::to_string(n), column).value_or("");
}
// The label gets a localization key instead of finished text; the component that holds the key is
// added when the object has none.
void SetTerm(engine::GameObject* o, const std::string& term) {
    if (!o) return;
    auto* localize = o->GetComponent<ui::UILocalize>();
    if (!localize) localize = o->AddComponent<ui::UILocalize>();
    localize->SetKey(term);
}
void SetText(engine::GameObject* o, const std::string& text) {
    if (auto* label = o ? o->GetComponent<ui::UILabel>() : nullptr) label->SetText(text);
}
}  // namespace

void AchievementUI::OnEnable() {
    // The stored reference doubles as the mark that the entries exist, so they are not created
    // twice.
    if (Grid_Achievement_Obj) {
        UpdateUI();
        return;
    }
    engine::GameObject* grid = Util::FindChild(&gameObject(), names::kAchievementList);
    // Nothing is stored in this case, so the next showing tries again.
    if (!grid) return;
    Grid_Achievement_Obj = engine::Ref<engine::GameObject>(grid);
    const size_t rows = DataManager::Instance()->AchievementData.size();
    for (size_t count = 1; count <= rows; ++count) {
        engine::GameObject* entry =
            engine::World::Get().Instantiate("UIPrefab/List_Achievement", grid);
        // Going on after a failed entry would shift later ones: if entry 2 were missing, number 3
        // would sit in second place and be filled as 2.
        if (!entry) break;
        if (auto* item = entry->GetComponent<AchievementItem>()) item->ItemIndex = int(count);
        entry->transform().SetLocalScale(engine::Vector3::One());
    }
    if (auto* layout = grid->GetComponent<ui::UIGrid>()) layout->Reposition();
    UpdateUI();
}

void AchievementUI::UpdateUI() {
    engine::GameObject* grid = Grid_Achievement_Obj.Get();
    if (!grid) return;
    for (size_t i = 0; i < grid->Children().size(); ++i)
        SetAchievement(int(i) + 1, grid->Children()[i].get());
}

void AchievementUI::SetAchievement(int n, engine::GameObject* entry) {
    if (!entry) return;
    engine::GameObject* receive = Util::FindChild(entry, names::kAchievementReceive);
    engine::GameObject* dim = receive ? Util::FindChild(receive, names::kAchievementDim) : nullptr;
    // Start from the locked look and lift it further down once the target is reached. Entries are
    // reused, so the shade has to be put back on each refresh.
    Show(dim, true);
    const bool received = AchievementItem::Received(n);
    if (received) Show(Util::FindChild(entry, names::kAchievementDone), true);
    SetTerm(Util::FindChild(entry, names::kAchievementName), Cell(n, "Label_Achievement_Name"));
    SetTerm(Util::FindChild(entry, names::kAchievementText), Cell(n, "Label_Achievement_Dsc"));
    engine::GameObject* box = Util::FindChild(entry, names::kAchievementBox);
    engine::GameObject* coin = Util::FindChild(entry, names::kAchievementCoin);
    Show(box, false);
    Show(coin, false);
    const std::string icon = Cell(n, "IconObject");
    if (icon == "Reward_Box") Show(box, true);
    if (icon == "Reward_Coin") {
        Show(coin, true);
        SetText(coin ? Util::FindChild(coin, names::kAchievementCoinLabel) : nullptr,
                Cell(n, "Coin_Reward_Label"));
    }
    // Other numbers have no progress to show: they keep their name, text and icon, and the shade
    // stays on.
    if (n < 1 || n > 4) return;
    const std::string targetText = Cell(n, "Label_Achievement_Num");
    const int target = AchievementItem::Target(n).value_or(0);
    int p = AchievementItem::Progress(n);
    // A received achievement of kinds 1 to 3 is shown as complete even if its counter has since
    // fallen below the target. Kind 4 keeps showing the real number of characters owned.
    if (n != 4 && received) p = target;
    // The shown count stops at the target: progress 7 of 5 reads "5 / 5". The right-hand side is
    // the table's text as it stands, not the parsed number.
    SetText(Util::FindChild(entry, names::kAchievementProgress),
            std::to_string(std::min(target, p)) + " / " + targetText);
    // The second test matters when the target cannot be read: target is then 0, which any progress
    // from 0 up would reach, and the button would unlock.
    if (p >= target && AchievementItem::Target(n)) {
        Show(dim, false);
        if (auto* button = receive ? receive->GetComponent<ui::UIButton>() : nullptr)
            button->SetIsEnabled(true);
    }
    if (auto* gauge = Util::FindChild(entry, names::kAchievementGauge)) {
        if (auto* slider = Util::FindChild(gauge, names::kAchievementSlider)) {
            // Progress 2 of 5 gives 0.4. A target of 0 shows a full bar, which also avoids
            // dividing by zero.
            if (auto* bar = slider->GetComponent<ui::UIProgressBar>())
                bar->SetValue(target > 0 ? float(p) / float(target) : 1.0f);
        }
    }
}
