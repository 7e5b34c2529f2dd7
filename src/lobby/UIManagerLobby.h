#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/ELobyCharacterType.h"
#include "engine/Behaviour.h"
#include "engine/Clock.h"
#include "engine/Coroutine.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "lobby/GachaDraw.h"
#include "ui/UILabel.h"

class ListCharacter;

// The controller of the lobby scene "Loby", on the lobby's root UI object: builds the
// character list, restores the present boxes, grants the daily attendance reward, runs the
// bonus box's timer, keeps the coin total on screen and routes the lobby's controls. It also
// hosts the popups the other lobby screens share (reward coins, got character, box speed-up,
// gacha view).
//
// Its operations are spread over a few files by topic so each screen keeps its own:
// UIManagerLobby.cpp (start, frame, popups, options), UIManagerLobbyRoster.cpp (list and
// got-character), UIManagerLobbyUpgrade.cpp, UIManagerLobbyPresentBox.cpp (boxes and gacha),
// UIManagerLobbyAchievement.cpp and UIManagerLobbyCloud.cpp (cloud save and load).
class UIManagerLobby : public engine::Behaviour {
public:
    enum class UpgradeCategory { Jump = 0, Speed = 1, Max = 2 };

    // The current lobby controller; null once its scene is gone.
    static UIManagerLobby* Instance();

    UIManagerLobby();
    ~UIManagerLobby() override;

    // ---- set on the scene
    engine::Ref<engine::GameObject> ChracterScroll;  // its child "Grid" holds the list
    engine::Ref<engine::GameObject> LobbyUpgrade;
    engine::Ref<engine::GameObject> RewardCoin;       // animator + child label "Reward coins"
    engine::Ref<engine::GameObject> AttendenceCheck;  // child label "Label_Continue"
    engine::Ref<ui::UILabel> TotalCoin;
    engine::Ref<engine::GameObject> GetCharacterPopUp;
    int iAttendancePresentCoin = 100;
    int iBonusPresentBoxRegenTime = 600;                           // seconds
    int iPresentBoxOpenWaitingTime = 3600;                         // seconds
    std::vector<engine::Ref<engine::GameObject>> PresentBoxArray;  // box number 0..3

    // ---- state
    engine::Ref<engine::GameObject> CurrentCenter;
    engine::Ref<engine::GameObject> Center;
    bool bSortedLastPlayer = false;
    std::string BounusBoxActiveTimeKey = "BounusBoxRegenTime";
    std::string BounusBoxActiveKey = "BounusBoxActive";
    ELobyCharacterType CharacterWillUpgrade = ELobyCharacterType::Cat_01;
    bool BlockListCharacterUpdateRenderScene = false;
    bool bShownOpenBoxPopup = false;
    engine::Ref<engine::GameObject> OpenBoxPopupOwnerPresentBox;
    bool bLockOpenBox = false;

    // ---- engine hooks
    void Awake() override;
    void Start() override;
    void Update() override;
    bool HandleEvent(std::string_view name) override;

    // ---- screen
    void UpdateUI();
    void ShowRewardCoin(int RewardCoinValue);
    // The reward-coin popup for coins already credited (a gacha draw's reveal).
    void ShowRewardCoinPopup(int RewardCoinValue);
    // Whether today's attendance gift is still to be taken (nothing is written).
    bool GetAttendanceCheck();
    // Stores today as the day whose gift was taken.
    void RecordAttendance();
    void AttendanceCheckClose();
    void ShowRewardAttendenceCheck();
    void ShowRewardLobyMain();
    void ShowRewardAd();
    void UpdateMainLobyBonusBox();
    void GoToJump();
    // The run scene with the centred character, if it is the player's: false (and the "not
    // yours yet" notice) otherwise.
    bool StartRun();
    void GoToHousing();
    void ShowOption();
    void CloseOption();
    void ShowLanguageOption();
    void CloseLanguageOption();
    void ShowAchievement();
    void CloseAchievement();
    void OnShowLeaderBoard();
    void OnShowAchievement();
    engine::GameObject* GetAttendenceCheck() const { return AttendenceCheck.Get(); }
    engine::GameObject* Get_GetCharacterPopUp() const { return GetCharacterPopUp.Get(); }
    // The sound switch of the option panel: flips "SoundOnOff" and applies it at once.
    void ToggleSound();
    void ApplySound(bool restartMusic);
    // The "effects" option (GameFx::SetEffectsOff): what shows goes at once.
    void ToggleEffects();
    void ApplyEffects();
    // The ghost switch (replay::Ghosts::Enabled, kept): runs race the best run or not.
    void ToggleGhost();
    void ApplyGhost();
    // The language toggles: the language of the toggle now on becomes current and is kept.
    void OnLanguageToggle();
    // The back action over the bare lobby: the quit question, and its yes.
    void AskToQuit();
    void QuitGame();

    // ---- roster (UIManagerLobbyRoster.cpp)
    void MakeListCharacter();
    void CenterChanged(engine::GameObject* centered);
    // Centres the list on an entry (springing, or at once).
    void CenterOn(engine::GameObject* entry, bool instant);
    void ShowGetCharacter(ELobyCharacterType type);
    void CloseGetCharacterPopUp();
    // The centred entry's character (none when nothing is centred).
    ListCharacter* CenteredEntry() const;
    // The list entry of a character.
    engine::GameObject* EntryOf(ELobyCharacterType type) const;
    void ScrollBy(int entries);
    // The name, levels and start button under the list follow the centred character.
    void RefreshCenterInfo();

    // ---- upgrades (UIManagerLobbyUpgrade.cpp)
    void OpenLobbyUpgrade(ELobyCharacterType lobyCharacterType);
    void OpenLobbyUpgradeForCenter();
    void CloseLobbyUpgrade();
    void JumpUpgrade();
    void SpeedUpgrade();
    void ShowSuccessUpgradeEffect(UpgradeCategory Category);
    void ShowFailUpgradeEffect();
    static constexpr int kUpgradePrice = 50;

    // ---- present boxes and gacha (UIManagerLobbyPresentBox.cpp)
    void InitPresentBoxes();
    void ProcessPresentBox();
    void UpdatePresentBox();
    void UpdatePopupOpenBox();
    // Makes a gacha draw and stores it with its grant at once; the gacha view reveals it.
    void DoGacha();
    // The draw, then the gacha view (a box opened, the gacha achievement received).
    void OpenGacha();
    // Shows the oldest draw not shown yet (the view's animation at its burst, or the view
    // closing before it).
    void RevealGacha();
    void FinishGacha();
    // The box speed-up grant: the owner box's wait one hour shorter.
    void ReductionOwnerBoxWait();
    void ShowPopupOpenBox(engine::Ref<engine::GameObject> box);
    int GetOpenBoxReductionCoinPrice(std::chrono::seconds remaining);
    void DoReductionPresentBoxByCoin();
    void DoReductionPresentBoxByAD();
    void ShowADReductionPresentBox();
    void ClosePopupOpenBox();
    void ShowGacha(engine::Ref<engine::GameObject> box);
    void ClosePresentBox(engine::Ref<engine::GameObject> box);

    // ---- achievements (UIManagerLobbyAchievement.cpp)
    bool HasAchievementReward();

    // ---- cloud (UIManagerLobbyCloud.cpp)
    void TestSaveGame();
    void DoSaveData();
    void TestLoadGame();
    void DoLoadData();
    void NetWorkBlock(bool block);
    void SetNetWorkWaitingUI(bool show);
    void ShowSaveLoadDataSuccess();
    // Start step 9: the vibration length fetch (clicks wait for it).
    void StartVibeLengthFetch();
    // A load that would leave the player with less than the device holds waits for one of
    // these (the comparison popup "Lobby_Load_Compare").
    void ConfirmCloudLoad();
    void CancelCloudLoad();
    // A save that would leave the server with less than it holds waits for one of these (the
    // comparison popup "Lobby_Save_Compare").
    void ConfirmCloudSave();
    void CancelCloudSave();
    // Whether the cloud controls can be used: a real account from a successful sign-in.
    static bool CanUseCloud();
    // The sign-in the cloud controls offer while signed out.
    void CloudSignIn();
    // A lobby that ends mid-flow gives the clicks back.
    void OnDestroy() override;

    // Descendant by name under the controller's object, inactive ones included.
    engine::GameObject* Find(std::string_view name) const;
    // "Canvas" -> name.
    engine::GameObject* FindOnCanvas(std::string_view name) const;

private:
    engine::Coroutine SetUserData(std::string accountId);
    engine::Coroutine SendUserData(std::string accountId);
    engine::Coroutine GetUserData(std::string accountId);
    // Both sides' progress in the comparison popup `name`, shown over the lobby.
    void ShowCloudComparison(std::string_view name, const std::string& cloud,
                             const std::string& device);
    engine::Coroutine GetVibeLength();
    void ApplyCloudRecord(const std::string& recordJson);
    void ShowCloudFailure(std::string_view reasonTerm);
    // Coins of the draws not revealed yet are stored but not counted on screen.
    int UnrevealedCoins() const;
    std::vector<GachaDraw::Result> unrevealedDraws_;
    std::string pendingCloudRecord_;  // a loaded record waiting for the comparison answer
    std::string pendingSaveAccount_;  // a save waiting for the comparison answer
    bool vibeFetchHoldsClicks_ = false;
    bool networkBlocked_ = false;

    void DiscardMacaronsWhenNoBoxClosed();
    void ShowTouchBlocker(bool on);
    void Upgrade(EPlayerState stat, UpgradeCategory category);
    // Levels, buy buttons (price or MAX) and what a level does, for CharacterWillUpgrade.
    void RefreshUpgradeLabels();
};

// Seconds of the bonus box's regeneration that are left, from the stored start text; no value
// when the text cannot be read back (the caller restarts the timer).
std::optional<long long> BonusBoxRemaining(std::string_view storedStart,
                                           engine::SystemTime localNow, int regenSeconds);
// The timer label: hours (0-23), minutes and seconds without padding ("0:5:7").
std::string BonusBoxTimerText(long long remainingSeconds);
