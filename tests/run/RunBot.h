#pragma once
#include <cstdint>
#include <random>

// Plays the run through the normal input path for tuning checks. Each frame it looks at the
// player and the column and decides whether to tap.
class RunBot {
public:
    enum class Skill {
        Random,   // taps at random, about once a second: a first-time player
        Novice,   // sees where a jump would land higher, but taps 0-20 frames late, unchecked
        Careful,  // taps when a jump would land higher, reacting a little late at times
        Good,     // as Careful, and waits for a block's edge when the edge jump lands higher
    };
    RunBot(Skill skill, uint64_t seed) : skill_(skill), rng_(seed) {}

    // True when the bot taps this frame.
    bool Decide();

    // Where a jump from now would come down, relative to the current feet: the height gained
    // (> 0.3 is a higher block), or a large negative number when it lands nowhere.
    static float PredictJump(bool edge);

private:
    Skill skill_;
    std::mt19937_64 rng_;
    int cooldown_ = 0;
    int delay_ = -1;
};
