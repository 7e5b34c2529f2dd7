#pragma once
#include <string>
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

// The cloud part: the save and load dialogs (the load one has a first-time and a later text),
// the comparisons asked before an exchange that would leave one side with less (each with a
// card per side), the connecting indicator and the success and failure marks (each playing the
// clip of its own name; the failure mark says why).
inline constexpr std::string_view kSaveDialog = "Lobby_Save_Data";
inline constexpr std::string_view kLoadDialog = "Lobby_Load_Data";
inline constexpr std::string_view kLoadFirstText = "Text_LoadFirst";
inline constexpr std::string_view kLoadSecondText = "Text_LoadSecond";
inline constexpr std::string_view kSaveCompare = "Lobby_Save_Compare";
inline constexpr std::string_view kLoadCompare = "Lobby_Load_Compare";
inline constexpr std::string_view kCloudSide = "Label_Cloud";
inline constexpr std::string_view kDeviceSide = "Label_Device";
inline constexpr std::string_view kConnecting = "Lobby_Connecting";
inline constexpr std::string_view kSuccessMark = "Success";
inline constexpr std::string_view kFailMark = "Fail";
inline constexpr std::string_view kFailReason = "Label_FailReason";
// The present boxes' speed-up popup: the time left, the coin price, its close button and the
// notice of a price the player cannot pay; the gacha view a box opens into.
inline constexpr std::string_view kSpeedUpPopup = "Popup_Notice_AD";
inline constexpr std::string_view kSpeedUpTime = "Label_Least_Time";
inline constexpr std::string_view kSpeedUpPrice = "Label_Coin";
inline constexpr std::string_view kSpeedUpClose = "Btn_Close";
inline constexpr std::string_view kNotEnoughCoins = "not enough coins";
inline constexpr std::string_view kGachaView = "Ingame_Ghatcha";

// The roster: each list entry's name and arrow (its direct children), the centred character's
// name and levels, the start button, the got-character popup's picture and name, and the
// root object holding one preview scene per character.
inline constexpr std::string_view kEntryName = "Char_Name";
inline constexpr std::string_view kEntryArrow = "Arrow_Img";
inline constexpr std::string_view kCenterName = "Label_Center_Name";
inline constexpr std::string_view kCenterLevels = "Label_Center_Levels";
inline constexpr std::string_view kStartButton = "Btn_Start";
inline constexpr std::string_view kGotCharacterView = "UITexture_Character";
inline constexpr std::string_view kGotCharacterName = "Label_Character_Name";
inline constexpr std::string_view kPreviewScenes = "RenderedSceneLobby";
// A character's preview scene under kPreviewScenes, named after the character's type.
inline std::string PreviewScene(std::string_view character) {
    return std::string(character) + "Scene";
}

// Each present box's children: one per state (closed, locked, waiting, open), the locked box's
// start button, the waiting box's speed-up button and timer, the open box's open button, and
// the closed box's macaron count and gauge.
inline constexpr std::string_view kBoxClosed = "1Close_Box";
inline constexpr std::string_view kBoxLocked = "2Locked_Box";
inline constexpr std::string_view kBoxWaiting = "3OpenWaiting";
inline constexpr std::string_view kBoxOpen = "4OpenBox";
inline constexpr std::string_view kBoxStartButton = "BOX_Locked";
inline constexpr std::string_view kBoxSpeedUpButton = "BOX_Open_1";
inline constexpr std::string_view kBoxTimer = "Label_Regen_Time";
inline constexpr std::string_view kBoxOpenButton = "3BOX_Open";
inline constexpr std::string_view kBoxMacarons = "Label_Macaron";
inline constexpr std::string_view kBoxGauge = "Gage_00";

// A list entry's lock (a direct child) and the two ways it names to get the character.
inline constexpr std::string_view kEntryLock = "Lock";
inline constexpr std::string_view kLockCoinRoute = "CoinRoute_Get";
inline constexpr std::string_view kLockOtherRoute = "OtherRoute_Get";
inline constexpr std::string_view kLockOtherRouteLabel = "OtherRoute_Label";

// The achievement popup's list, filled with one entry per achievement when it first shows.
inline constexpr std::string_view kAchievementList = "Content_Achievement_List";
// An achievement list entry's children: the receive button and its dim, the received stamp,
// the name, description, reward icons (the coin one with its amount) and the progress gauge.
inline constexpr std::string_view kAchievementReceive = "Btn_Receive";
inline constexpr std::string_view kAchievementDim = "Image_Dim";
inline constexpr std::string_view kAchievementDone = "Success_Achievement";
inline constexpr std::string_view kAchievementName = "Label_Achievement_Name";
inline constexpr std::string_view kAchievementText = "Label_Achievement_Dsc";
inline constexpr std::string_view kAchievementBox = "Reward_Box";
inline constexpr std::string_view kAchievementCoin = "Reward_Coin";
inline constexpr std::string_view kAchievementCoinLabel = "Coin_Reward_Label";
inline constexpr std::string_view kAchievementProgress = "Label_Achievement_Num";
inline constexpr std::string_view kAchievementGauge = "Gage_GameObject";
inline constexpr std::string_view kAchievementSlider = "Slider";

// Every chain AchievementUI follows under each entry of its list.
inline std::vector<std::vector<std::string_view>> AchievementEntryLookedUp() {
    return {{kAchievementReceive, kAchievementDim},
            {kAchievementDone},
            {kAchievementName},
            {kAchievementText},
            {kAchievementBox},
            {kAchievementCoin, kAchievementCoinLabel},
            {kAchievementProgress},
            {kAchievementGauge, kAchievementSlider}};
}

// Every name a present box looks up under its own object.
inline std::vector<std::string_view> BoxLookedUp() {
    return {kBoxClosed,        kBoxLocked, kBoxWaiting,    kBoxOpen,     kBoxStartButton,
            kBoxSpeedUpButton, kBoxTimer,  kBoxOpenButton, kBoxMacarons, kBoxGauge};
}

// The mark under the shared board's chosen tab (a child of each tab).
inline constexpr std::string_view kBoardTabSelected = "Selected";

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
            {kBonusButton, kBonusTimer, kBonusTimerRing},
            {kSaveDialog},
            {kLoadDialog, kLoadFirstText},
            {kLoadDialog, kLoadSecondText},
            {kSaveCompare, kCloudSide},
            {kSaveCompare, kDeviceSide},
            {kLoadCompare, kCloudSide},
            {kLoadCompare, kDeviceSide},
            {kConnecting},
            {kSuccessMark},
            {kFailMark, kFailReason},
            {kSpeedUpPopup, kSpeedUpTime},
            {kSpeedUpPopup, kSpeedUpPrice},
            {kSpeedUpPopup, kSpeedUpClose},
            {kNotEnoughCoins},
            {kGachaView},
            {kCenterName},
            {kCenterLevels},
            {kStartButton}};
}

}  // namespace loby_names
