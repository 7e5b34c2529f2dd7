#pragma once

// The bonus offers: three in the lobby, two at the end of a run.
enum class eRewardType : int {
    Reward_BounusBox = 0,
    Reward_Attendence = 1,
    Reward_ReductionBoxWait = 2,
    Reward_Continue = 3,
    Reward_DoubleCoin = 4,
    Max = 5,
};
