#pragma once
#include <string>
#include <string_view>
#include <vector>

// The names of the housing scene that both its builder (content/scenes/HousingScene.cpp) and its
// controller (UIManagerHousing) spell: one spelling, so a typo cannot silently skip a step.
namespace housing_names {

inline constexpr std::string_view kScene = "housing";

inline constexpr std::string_view kCoinNum = "Coin_Num";
inline constexpr std::string_view kLevelLabel = "Label_Housing_LV";
// The panel of the buy controls, hidden once the house is complete.
inline constexpr std::string_view kUpgradeArea = "UpGrade_Lv";
// The back control's click event.
inline constexpr std::string_view kBackToLobby = "BackToLoby";

// The buy control of level n (1..4).
inline std::string LevelButton(int n) {
    return "Button_LV_" + std::to_string(n);
}
// The animator state of a house stage played when level n is bought (2..5).
inline std::string LevelUpState(int level) {
    return "housing_lV" + std::to_string(level);
}

// Every object name the controller looks up under its own object.
inline std::vector<std::string> LookedUp(int maxLevel) {
    std::vector<std::string> names{std::string(kCoinNum), std::string(kLevelLabel),
                                   std::string(kUpgradeArea)};
    for (int n = 1; n < maxLevel; ++n) names.push_back(LevelButton(n));
    return names;
}

}  // namespace housing_names
