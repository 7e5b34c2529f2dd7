#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "run/PlayerHud.h"
#include "ui/UIEventReceiver.h"

class MGameManager;
class Player;

// The run scene's screen: height, best height, coins, macarons, combo label, fever gauge and
// effects, and the end of a run (continue offer, retry screen, pause, tutorial, lobby).
// Published in Instance at creation and cleared at destruction.
class UIManager : public engine::Behaviour, public PlayerHud {
public:
    static UIManager* Instance();

    UIManager();
    ~UIManager() override;

    // Scene references set by the scene builder.
    engine::Ref<engine::GameObject> RetryObj;
    engine::Ref<engine::GameObject> BestScoreAnimator;
    engine::Ref<engine::GameObject> RetryUICurrentScore;
    engine::Ref<engine::GameObject> RetryUIBestScore;
    engine::Ref<engine::GameObject> InGameUICurrentScore;
    engine::Ref<engine::GameObject> InGameUIBestScore;
    engine::Ref<engine::GameObject> InGameUICoinText;
    engine::Ref<engine::GameObject> InGameUIPlusCoinText;
    engine::Ref<engine::GameObject> InGameUIMakaronText;
    engine::Ref<engine::GameObject> FeverStartEffect;
    engine::Ref<engine::GameObject> FeverProcessEffect;
    engine::Ref<engine::GameObject> FeverGaugeEffect;
    engine::Ref<engine::GameObject> FeverGaugeWidget;
    engine::Ref<engine::GameObject> InGameFeverFace;
    engine::Ref<engine::GameObject> InGameFeverFaceCharacter;
    engine::Ref<engine::GameObject> ContinueUI;
    engine::Ref<engine::GameObject> PauseUI;
    engine::Ref<engine::GameObject> TutorialUI;
    engine::Ref<engine::GameObject> ComboEffectUI;
    // The pause control of the running screen: shown only while a run moves.
    engine::Ref<engine::GameObject> PauseButton;
    // The two cameras of the capture: the game view and the UI.
    engine::Ref<engine::GameObject> GameCamera;
    engine::Ref<engine::GameObject> UICameraObject;
    // Factor of the background's texture scroll.
    float Speed = 0.05f;

    float CurrentJumpMax = 0;
    float ReserveTotalJump = 0;
    float ReserveBestJump = 0;
    bool bTogglePause = false;

    // Called by the player controller and the run manager.
    void UpdateCurrentScore(float inTotalJump, float inBestJump) override;
    void UpdateCoin(int CurrentCoin) override;
    void UpdateMakaron(int CurrentMakaron) override;
    void ShowBestScoreEffect() override;
    void ProcessBestScore(float inBestJump) override;
    void SetComboUIEffect(int ComboNum) override;
    void ShowFeverEffect(bool bSet) override;
    void SetFeverGaugeEffect(bool bSet) override;
    void SetFeverGaugeFillAmount(float value) override;
    void ShowContinueUI(float inTotalJump, float inBestJump) override;
    // Seconds after the continue offer appears during which it takes no taps: a player who is
    // still tapping to jump must not buy a continue by accident.
    static constexpr float kContinueTapGuard = 0.6f;
    // Screen pixels (of the 720 x 1280 reference) kept between the offer's coin button and
    // the last tap: a finger that goes on tapping where it was does not land on it.
    static constexpr float kCoinButtonClearance = 150.0f;
    void ShowRetryUI() override;
    void PlayEdgeJumpEffect() override;
    void PlayFeverStartEffect() override;
    engine::GameObject* ScreenObject(std::string_view name) override;
    void ShowTutorialUI();

    // Handlers of the screen's controls.
    void DoContinueByCoin();
    void ShowRewardADForContinue();
    void CloseContinueUI();
    void ReTry();
    void ShowRewardADForDoubleCoin();
    void GotoLobby();
    void PauseGame();
    void FinishTutorial();
    void OnShowLeaderBoard();
    void OnShowAchievement();
    void DoCaptureScreenPermission();

    // The bonus offer's grant of the pending reward (granted at once).
    void ShowRewardAd();
    // Capture and share of the screen.
    void CaptureScreen();
    // shown (when given): whether the share sheet (or the picture's folder) opened for it.
    bool RenderToTexture(int renderSizeX, int renderSizeY, bool* shown = nullptr);

    // Called by the reward grant.
    void DoContinue();
    engine::GameObject* GetRetryObj() const { return RetryObj.Get(); }
    engine::GameObject* GetContinueUI() const { return ContinueUI.Get(); }

    // A height as the run screen shows it (HeightFormat::Text): "12.30M".
    static std::string HeightText(float height);
    // The four box labels of the retry screen's preview: stored macarons plus the run's, poured
    // into boxes of subMax; a box whose state is not 0 shows as full.
    static std::array<std::string, 4> BoxPreviewTexts(int storedMacarons, int runMacarons,
                                                      int subMax,
                                                      const std::array<int, 4>& boxStates);

    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    bool HandleEvent(std::string_view name) override;

private:
    // The player and the run manager, found once (at Start or first use) and kept while they
    // live; the Made ones make them from their templates if there is none.
    Player* RunPlayer();
    Player* MadeRunPlayer();
    MGameManager* RunManager();
    MGameManager* MadeRunManager();
    void ShowRetryUIInternel();
    void FillBoxPreview();
    void SetLabel(const engine::Ref<engine::GameObject>& object, const std::string& text);
    engine::GameObject* FindUnder(std::string_view name) const;
    static void RestartAnimator(engine::GameObject* object, std::string_view state);

    // The continue offer's controls, while its tap guard runs (they take no taps).
    void HoldContinueControls(bool hold);
    void KeepCoinButtonAwayFromLastTap();
    std::optional<engine::Vector2> lastTap_;  // where the last touch began (screen)
    float continueGuardLeft_ = 0;
    std::vector<engine::Ref<ui::UIEventReceiver>> heldContinueControls_;

    // The combo label grows and shakes with the combo.
    int comboShown_ = 0;
    float comboShake_ = 0;
    engine::Vector3 comboHome_;
    bool comboHomeKnown_ = false;

    engine::Ref<Player> player_;
    engine::Ref<MGameManager> manager_;
};
