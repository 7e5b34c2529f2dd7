/*
 * Pays out the bonus named by RewardType, so that field must be set before SuccessReward runs,
 * either directly or by name through HandleEvent. The work is spread over stored keys, objects in
 * the scene, UIManager and Player, and a target that isn't there is skipped. Every branch, the
 * empty ones included, leads to the same counter of taken rewards.
 */
#include "run/RewardManager.h"

#include <ctime>

#include "data/Util.h"
#include "engine/GameObject.h"
#include "engine/PreferenceStore.h"
#include "engine/SingleInstance.h"
#include "engine/animation/Animator.h"
#include "run/Player.h"
#include "run/RunScreenNames.h"
#include "run/UIManager.h"
#include "runtime/Util.h"

RewardManager* RewardManager::Instance() {
    return engine::SingleInstance<RewardManager>::Get();
}

RewardManager::RewardManager() {
    engine::SingleInstance<RewardManager>::Publish(this);
}

RewardManager::~RewardManager() {
    engine::SingleInstance<RewardManager>::Withdraw(this);
}

void RewardManager::Awake() {
    engine::SingleInstance<RewardManager>::Publish(this);
}

void RewardManager::SuccessReward() {
    switch (RewardType) {
        case eRewardType::Reward_BounusBox:
            // The stored flag makes this a one-time grant: it goes back to 0 below, so a repeated
            // call opens nothing and leaves the stored time alone.
            if (Util::GetPrefsValueInt(BounusBoxActiveKey) == 1) {
                if (auto* gacha = Util::FindChild(&gameObject(), "Ingame_Ghatcha"))
                    gacha->SetActive(true);
                Util::SetPrefsValueInt(BounusBoxActiveKey, 0);
                Util::SetPrefsValueString(BounusBoxActiveTimeKey, Vesk::Util::DatetimeToTimestamp(
                                                                      engine::Clock::LocalNow()));
            }
            break;
        case eRewardType::Reward_Attendence:
        case eRewardType::Reward_ReductionBoxWait:
            // Granted by the lobby's controller after this call (UIManagerLobby::ShowRewardAd).
            break;
        case eRewardType::Reward_Continue:
            // Called during a frame, DoContinue may just queue the command. RunInput later calls
            // DoContinue itself, not this method, so the reward is counted once.
            if (auto* ui = UIManager::Instance()) ui->DoContinue();
            break;
        case eRewardType::Reward_DoubleCoin: {
            auto* ui = UIManager::Instance();
            if (engine::GameObject* retry = ui ? ui->GetRetryObj() : nullptr) {
                engine::GameObject* panel = Util::FindChild(retry, run_screen_names::kPanel);
                if (auto* before = Util::FindChild(panel, run_screen_names::kAddBefore))
                    before->SetActive(false);
                if (auto* after = Util::FindChild(panel, run_screen_names::kAddAfter))
                    after->SetActive(true);
            }
            if (auto* effect = Util::FindChild(&gameObject(), "Ingame_Dubble_Coin")) {
                effect->SetActive(true);
                if (auto* animator = effect->GetComponentInChildren<engine::Animator>(true)) {
                    // Reset before Play, so that a second showing does not go on from where the
                    // first one stopped.
                    animator->Rebind();
                    animator->Play("not enough coins");
                }
            }
            if (auto* player = Player::InstanceIfExists()) player->SetCoinDouble();
            break;
        }
        case eRewardType::Max:
            break;
    }
    Util::AddPrefsValueInt("NumRewardVideo", 1);
}

bool RewardManager::HandleEvent(std::string_view name) {
    // False tells the caller that the name was not handled here.
    if (name != "SuccessReward") return false;
    SuccessReward();
    return true;
}
