#pragma once
#include <string_view>

#include "engine/GameObject.h"

// What the player controller shows of the run on the screen. The run screen (UIManager)
// implements it; a test hands the player a recording one (Player::SetHud) and runs movement,
// combo and fever with no UI at all.
class PlayerHud {
public:
    virtual ~PlayerHud() = default;

    virtual void UpdateCurrentScore(float inTotalJump, float inBestJump) = 0;
    virtual void UpdateCoin(int CurrentCoin) = 0;
    virtual void UpdateMakaron(int CurrentMakaron) = 0;
    virtual void ShowBestScoreEffect() = 0;
    virtual void ProcessBestScore(float inBestJump) = 0;
    virtual void SetComboUIEffect(int ComboNum) = 0;
    virtual void ShowFeverEffect(bool bSet) = 0;
    virtual void SetFeverGaugeEffect(bool bSet) = 0;
    virtual void SetFeverGaugeFillAmount(float value) = 0;
    virtual void ShowContinueUI(float inTotalJump, float inBestJump) = 0;
    virtual void ShowRetryUI() = 0;
    // The glint of an edge jump and the burst at a fever's start, where the screen shows them.
    virtual void PlayEdgeJumpEffect() = 0;
    virtual void PlayFeverStartEffect() = 0;
    // An object of the screen by name ("Tutorial_Jump"), null when it has none.
    virtual engine::GameObject* ScreenObject(std::string_view name) = 0;
};
