#include "run/RewardManager.h"

#include <ctime>

#include "data/Util.h"
#include "engine/GameObject.h"
#include "engine/PreferenceStore.h"
#include "engine/animation/Animator.h"
#include "run/Player.h"
#include "run/UIManager.h"

namespace {

engine::Ref<RewardManager>& InstanceRef() {
    static engine::Ref<RewardManager> instance;
    return instance;
}

RewardManager::LobbyHooks& Hooks() {
    static RewardManager::LobbyHooks hooks;
    return hooks;
}

void GrantFromRunScreen(eRewardType type) {
    if (auto* manager = RewardManager::Instance()) {
        manager->RewardType = type;
        manager->SuccessReward();
    }
}

}  // namespace

RewardManager* RewardManager::Instance() {
    return InstanceRef().Get();
}

RewardManager::RewardManager() {
    InstanceRef() = engine::Ref<RewardManager>(this);
    UIManager::SetRewardGrant(&GrantFromRunScreen);
}

RewardManager::~RewardManager() {
    if (InstanceRef().Id() == GetInstanceID()) InstanceRef().Reset();
}

void RewardManager::Awake() {
    InstanceRef() = engine::Ref<RewardManager>(this);
}

void RewardManager::SetLobbyHooks(LobbyHooks hooks) {
    Hooks() = std::move(hooks);
}

std::string RewardManager::FormatLocalDateTime(engine::SystemTime local) {
    // The local time is already shifted onto the time point, so it is formatted as UTC.
    std::time_t t = std::chrono::system_clock::to_time_t(local);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

void RewardManager::SuccessReward() {
    auto& hooks = Hooks();
    switch (RewardType) {
        case eRewardType::Reward_BounusBox:
            if (Util::GetPrefsValueInt(BounusBoxActiveKey) == 1) {
                if (auto* gacha = Util::FindChild(&gameObject(), "Ingame_Ghatcha"))
                    gacha->SetActive(true);
                Util::SetPrefsValueInt(BounusBoxActiveKey, 0);
                Util::SetPrefsValueString(BounusBoxActiveTimeKey,
                                          FormatLocalDateTime(engine::Clock::LocalNow()));
            }
            break;
        case eRewardType::Reward_Attendence:
            if (hooks.hideAttendenceCheck) hooks.hideAttendenceCheck();
            if (hooks.showRewardCoin) {
                int coin = hooks.attendancePresentCoin ? hooks.attendancePresentCoin() : 0;
                hooks.showRewardCoin(2 * coin);
            }
            break;
        case eRewardType::Reward_ReductionBoxWait:
            if (hooks.reductionOwnerBox) hooks.reductionOwnerBox();
            break;
        case eRewardType::Reward_Continue:
            if (auto* ui = UIManager::Instance()) ui->DoContinue();
            break;
        case eRewardType::Reward_DoubleCoin: {
            auto* ui = UIManager::Instance();
            if (engine::GameObject* retry = ui ? ui->GetRetryObj() : nullptr) {
                engine::GameObject* panel = Util::FindChild(retry, "GameObject");
                if (auto* before = Util::FindChild(panel, "ADD_Before")) before->SetActive(false);
                if (auto* after = Util::FindChild(panel, "ADD_After")) after->SetActive(true);
            }
            if (auto* effect = Util::FindChild(&gameObject(), "Ingame_Dubble_Coin")) {
                effect->SetActive(true);
                if (auto* animator = effect->GetComponentInChildren<engine::Animator>(true)) {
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
    int type = int(RewardType);
    if (type >= 0 && type <= 2 && hooks.updateUI) hooks.updateUI();
}

bool RewardManager::HandleEvent(std::string_view name) {
    if (name != "SuccessReward") return false;
    SuccessReward();
    return true;
}
