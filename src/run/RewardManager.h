#pragma once
#include <string>

#include "engine/Behaviour.h"
#include "engine/Clock.h"
#include "engine/Ref.h"
#include "data/eRewardType.h"

// Grants the bonus offers at once: the offer sets RewardType and calls SuccessReward. Lives on
// the screen's UI tree of the lobby and of the run scene; published in Instance at creation.
//
// It sits with the run (the lobby depends on the run, never the other way round), so it grants
// what the run and the stored keys can: the bonus box, the continue, the double coins and the
// count of taken rewards. The lobby's controller calls SuccessReward by name and then does the
// lobby's own part of a lobby reward (the attendance coins, the shorter box wait, the refresh).
class RewardManager : public engine::Behaviour {
public:
    static RewardManager* Instance();

    RewardManager();
    ~RewardManager() override;

    eRewardType RewardType = eRewardType::Reward_BounusBox;

    // Key names of the lobby's bonus box (the lobby's BounusBoxActiveKey / ...TimeKey).
    static constexpr const char* BounusBoxActiveKey = "BounusBoxActive";
    static constexpr const char* BounusBoxActiveTimeKey = "BounusBoxRegenTime";

    void SuccessReward();

    void Awake() override;
    bool HandleEvent(std::string_view name) override;
};
