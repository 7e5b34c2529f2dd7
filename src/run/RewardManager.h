#pragma once
#include <functional>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Clock.h"
#include "engine/Ref.h"
#include "data/eRewardType.h"

// Grants the bonus offers at once: the offer sets RewardType and calls SuccessReward. Lives on
// the screen's UI tree of the lobby and of the run scene; published in Instance at creation.
class RewardManager : public engine::Behaviour {
public:
    static RewardManager* Instance();

    RewardManager();
    ~RewardManager() override;

    eRewardType RewardType = eRewardType::Reward_BounusBox;

    // The lobby's part of the grants, installed by the lobby controller while it exists.
    struct LobbyHooks {
        std::function<void()> hideAttendenceCheck;     // UIManagerLobby.GetAttendenceCheck() hidden
        std::function<void(int coin)> showRewardCoin;  // UIManagerLobby.ShowRewardCoin
        std::function<int()> attendancePresentCoin;    // iAttendancePresentCoin
        std::function<void()> reductionOwnerBox;       // owner box's wait shortened by one hour
        std::function<void()> updateUI;                // UIManagerLobby.UpdateUI
    };
    static void SetLobbyHooks(LobbyHooks hooks);

    // Key names of the lobby's bonus box (the lobby's BounusBoxActiveKey / ...TimeKey).
    static constexpr const char* BounusBoxActiveKey = "BounusBoxActive";
    static constexpr const char* BounusBoxActiveTimeKey = "BounusBoxRegenTime";
    // The local date-time text written into the bonus box's timer; the lobby reads it back with
    // the same format.
    static std::string FormatLocalDateTime(engine::SystemTime local);

    void SuccessReward();

    void Awake() override;
    bool HandleEvent(std::string_view name) override;
};
