#pragma once
#include <string_view>
#include <vector>

// The names of the lobby scene that both its builders (content/scenes/LobyScene.cpp and the
// lobby's parts in content/lobby/ and content/progression/), its controller (UIManagerLobby)
// and the scenes leading to it spell: one spelling, so a typo cannot silently skip a step.
namespace loby_names {

inline constexpr std::string_view kScene = "Loby";

// The panels' layer (option, language, achievements, ...) and the shade under them.
inline constexpr std::string_view kCanvas = "Canvas";
inline constexpr std::string_view kTouchShade = "IMG_TOUCH";
// The roster's list under its scroll view.
inline constexpr std::string_view kGrid = "Grid";
// The daily gift's amount and the lobby reward's coins.
inline constexpr std::string_view kAttendanceAmount = "Label_Continue";
inline constexpr std::string_view kRewardCoins = "Reward coins";
inline constexpr std::string_view kQuitPopup = "Lobby_Quit";
inline constexpr std::string_view kOptionPopup = "Lobby_Option";
// The option panel's switches, each with an on and an off icon and a label.
inline constexpr std::string_view kSoundSwitch = "Btn_Sound";
inline constexpr std::string_view kEffectsSwitch = "Btn_Effects";
inline constexpr std::string_view kIconOn = "Icon_On";
inline constexpr std::string_view kIconOff = "Icon_Off";
inline constexpr std::string_view kSoundLabel = "Label_Sound";
inline constexpr std::string_view kEffectsLabel = "Label_Effects";
inline constexpr std::string_view kGhostSwitch = "Btn_Ghost";
inline constexpr std::string_view kGhostLabel = "Label_Ghost";
// The achievement button's badge: a reward is waiting.
inline constexpr std::string_view kAchievementBadge = "INAchieve";
// The bonus box's button, its timer and the timer's ring.
inline constexpr std::string_view kBonusButton = "AD_Btn_Ob";
inline constexpr std::string_view kBonusTimer = "Label_Regen_Time";
inline constexpr std::string_view kBonusTimerRing = "Btn_Setup_Loading";
// The notice of a character not bought yet: a direct child of the UI root.
inline constexpr std::string_view kNotPurchasedNotice = "Not_Unpurchased character";

// Every name UIManagerLobby looks up, each as the chain it follows: every name found anywhere
// under the one before it, the first under the controller's own object.
inline std::vector<std::vector<std::string_view>> LookedUp() {
    return {{kCanvas, kOptionPopup},
            {kCanvas, kTouchShade},
            {kQuitPopup},
            {kAchievementBadge},
            {kSoundSwitch, kIconOn},
            {kSoundSwitch, kIconOff},
            {kSoundSwitch, kSoundLabel},
            {kEffectsSwitch, kIconOn},
            {kEffectsSwitch, kIconOff},
            {kEffectsSwitch, kEffectsLabel},
            {kGhostSwitch, kIconOn},
            {kGhostSwitch, kIconOff},
            {kGhostSwitch, kGhostLabel},
            {kBonusButton, kBonusTimer, kBonusTimerRing}};
}

}  // namespace loby_names
