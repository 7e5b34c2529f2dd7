#pragma once
#include <cstdint>
#include <random>

#include "engine/Math.h"

namespace engine {

// The one random source for every gameplay draw. Headless runs fix the seed, so a run with the
// same seed and input script replays exactly.
class Random {
public:
    static void InitState(uint64_t seed) { Engine().seed(seed); }
    // Integer in [min, max); min when max <= min.
    static int Range(int min, int max);
    // Float in [min, max] (both ends included).
    static float Range(float min, float max);
    // Float in [0, 1].
    static float Value() { return Range(0.0f, 1.0f); }
    static Vector2 InsideUnitCircle();

private:
    static std::mt19937_64& Engine();
};

}  // namespace engine
