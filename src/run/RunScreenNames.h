#pragma once
#include <string>
#include <string_view>
#include <vector>

// The names of the run scene's screen that both its builder (content/runscreen/RunScreen.cpp,
// content/scenes/SampleScene.cpp, content/run/RunLayout.cpp) and its controllers (UIManager,
// MGameManager, Player, RewardManager) spell: one spelling, so a typo cannot silently skip a
// step.
namespace run_screen_names {

inline constexpr std::string_view kScene = "SampleScene";
// Where the run's lobby button leads (the lobby's scene; run/ cannot see the lobby's header,
// the names test holds the two the same).
inline constexpr std::string_view kLobbyScene = "Loby";

// The background quad the run manager fades between themes.
inline constexpr std::string_view kBackground = "test_background_00";

// The height panel and its best-height marks, shown while a run beats the best.
inline constexpr std::string_view kIngameScore = "Ingame_Score";
inline constexpr std::string_view kTextBest = "Text_Best";
inline constexpr std::string_view kTextBest00 = "Text_Best_00";

// The combo label's two layers (the thick back and the face) and its pop.
inline constexpr std::string_view kComboBack = "Label";
inline constexpr std::string_view kComboFace = "Label_combo";
inline constexpr std::string_view kComboState = "Ani_Combo";
inline constexpr std::string_view kBestScoreState = "High_Score";

// The saucer's prompt and its start control.
inline constexpr std::string_view kTutorialJump = "Tutorial_Jump";
inline constexpr std::string_view kStartButton = "StartButton";

// The continue offer and the retry screen: each has its content panel under this name.
inline constexpr std::string_view kPanel = "GameObject";
inline constexpr std::string_view kContinueHeight = "Label_ContinueHeight";
inline constexpr std::string_view kContinueCoin = "Btn_ContinueCoin";
inline constexpr std::string_view kNotEnoughMoney = "Not_Enough money";
inline constexpr std::string_view kNotEnoughMoneyState = "Unpurchased character";
inline constexpr std::string_view kRetryState = "Ani_Retry";
// The coin doubling offer on the retry screen, before and after it is taken.
inline constexpr std::string_view kAddBefore = "ADD_Before";
inline constexpr std::string_view kAddAfter = "ADD_After";
inline constexpr std::string_view kAddDouble = "ADD_Dubble";
inline constexpr std::string_view kAddButton = "Btn_ADD";
inline constexpr std::string_view kAddCoinLabel = "Label_Coin";
// The present boxes' preview on the retry screen (1..4).
inline std::string Box(int n) {
    return "BOX_" + std::to_string(n);
}
inline constexpr std::string_view kBoxMacaron = "Label_Macaron";
inline constexpr std::string_view kBoxOpenable = "Label_Openable";

// The click events the run screen's controls send to UIManager.
inline constexpr std::string_view kDoContinueByCoin = "DoContinueByCoin";
inline constexpr std::string_view kShowRewardADForContinue = "ShowRewardADForContinue";
inline constexpr std::string_view kCloseContinueUI = "CloseContinueUI";
inline constexpr std::string_view kReTry = "ReTry";
inline constexpr std::string_view kShowRewardADForDoubleCoin = "ShowRewardADForDoubleCoin";
inline constexpr std::string_view kGotoLobby = "GotoLobby";
inline constexpr std::string_view kPauseGame = "PauseGame";
inline constexpr std::string_view kFinishTutorial = "FinishTutorial";
inline constexpr std::string_view kOnShowLeaderBoard = "OnShowLeaderBoard";
inline constexpr std::string_view kOnShowAchievement = "OnShowAchievement";

// Every click event the run screen's controls send.
inline std::vector<std::string> Events() {
    return {std::string(kDoContinueByCoin),
            std::string(kShowRewardADForContinue),
            std::string(kCloseContinueUI),
            std::string(kReTry),
            std::string(kShowRewardADForDoubleCoin),
            std::string(kGotoLobby),
            std::string(kPauseGame),
            std::string(kFinishTutorial),
            std::string(kOnShowLeaderBoard),
            std::string(kOnShowAchievement)};
}

// Every name UIManager and the others look up under the continue offer's panel, under the
// retry screen's panel, and under the retry screen itself.
inline std::vector<std::string> LookedUpInContinueOffer() {
    return {std::string(kContinueHeight), std::string(kContinueCoin), std::string(kNotEnoughMoney)};
}
inline std::vector<std::string> LookedUpInRetryPanel() {
    return {std::string(kAddBefore), std::string(kAddAfter), std::string(kAddDouble),
            std::string(kAddButton), std::string(kAddCoinLabel)};
}
inline std::vector<std::string> LookedUpInRetry() {
    std::vector<std::string> names{std::string(kPanel)};
    for (int n = 1; n <= 4; ++n) names.push_back(Box(n));
    return names;
}
// Under each preview box.
inline std::vector<std::string> LookedUpInBox() {
    return {std::string(kBoxMacaron), std::string(kBoxOpenable)};
}
// Under the whole screen.
inline std::vector<std::string> LookedUpOnScreen() {
    return {std::string(kIngameScore), std::string(kTextBest), std::string(kTextBest00),
            std::string(kTutorialJump), std::string(kStartButton)};
}

}  // namespace run_screen_names
