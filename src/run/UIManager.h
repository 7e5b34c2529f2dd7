#pragma once
#include <string>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

// The run scene's screen: height, best height, coins, macarons, combo label, fever gauge and
// effects, and the end of a run (continue offer, retry screen, pause, tutorial, lobby).
// Published in Instance at creation and cleared at destruction.
class UIManager : public engine::Behaviour {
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
    // Factor of the background's texture scroll.
    float Speed = 0.05f;

    float CurrentJumpMax = 0;
    float ReserveTotalJump = 0;
    float ReserveBestJump = 0;
    bool bTogglePause = false;

    // Called by the player controller and the run manager.
    void UpdateCurrentScore(float inTotalJump, float inBestJump);
    void UpdateCoin(int CurrentCoin);
    void UpdateMakaron(int CurrentMakaron);
    void ShowBestScoreEffect();
    void ProcessBestScore(float inBestJump);
    void SetComboUIEffect(int ComboNum);
    void ShowFeverEffect(bool bSet);
    void SetFeverGaugeEffect(bool bSet);
    void SetFeverGaugeFillAmount(float value);
    void ShowContinueUI(float inTotalJump, float inBestJump);
    void ShowRetryUI();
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

    // Called by the reward grant.
    void DoContinue();
    engine::GameObject* GetRetryObj() const { return RetryObj.Get(); }
    engine::GameObject* GetContinueUI() const { return ContinueUI.Get(); }

    bool HandleEvent(std::string_view name) override;

private:
    static engine::Ref<UIManager>& InstanceRef();
};
