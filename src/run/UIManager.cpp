#include "run/UIManager.h"

#include "engine/Log.h"

engine::Ref<UIManager>& UIManager::InstanceRef() {
    static engine::Ref<UIManager> instance;
    return instance;
}

UIManager* UIManager::Instance() { return InstanceRef().Get(); }

UIManager::UIManager() { InstanceRef() = engine::Ref<UIManager>(this); }

UIManager::~UIManager() {
    if (InstanceRef().Id() == GetInstanceID()) InstanceRef().Reset();
}

void UIManager::UpdateCurrentScore(float inTotalJump, float inBestJump) {
    (void)inBestJump;
    if (inTotalJump > CurrentJumpMax) CurrentJumpMax = inTotalJump;
}
void UIManager::UpdateCoin(int CurrentCoin) { (void)CurrentCoin; }
void UIManager::UpdateMakaron(int CurrentMakaron) { (void)CurrentMakaron; }
void UIManager::ShowBestScoreEffect() {}
void UIManager::ProcessBestScore(float inBestJump) { (void)inBestJump; }
void UIManager::SetComboUIEffect(int ComboNum) { (void)ComboNum; }
void UIManager::ShowFeverEffect(bool bSet) { (void)bSet; }
void UIManager::SetFeverGaugeEffect(bool bSet) { (void)bSet; }
void UIManager::SetFeverGaugeFillAmount(float value) { (void)value; }
void UIManager::ShowContinueUI(float inTotalJump, float inBestJump) {
    ReserveTotalJump = inTotalJump;
    ReserveBestJump = inBestJump;
}
void UIManager::ShowRetryUI() {}
void UIManager::ShowTutorialUI() {}

void UIManager::DoContinueByCoin() {}
void UIManager::ShowRewardADForContinue() {}
void UIManager::CloseContinueUI() {}
void UIManager::ReTry() {}
void UIManager::ShowRewardADForDoubleCoin() {}
void UIManager::GotoLobby() {}
void UIManager::PauseGame() {}
void UIManager::FinishTutorial() {}
void UIManager::OnShowLeaderBoard() { engine::Log("OnShowLeaderBoard"); }
void UIManager::OnShowAchievement() { engine::Log("OnShowAchievement"); }
void UIManager::DoCaptureScreenPermission() {}
void UIManager::DoContinue() {}

bool UIManager::HandleEvent(std::string_view name) {
    (void)name;
    return false;
}
