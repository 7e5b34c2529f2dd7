#pragma once
#include <cstdint>
#include <optional>
#include <random>

#include "engine/Math.h"

namespace engine {

// The one random source for every gameplay draw. Headless runs fix the seed, so a run with the
// same seed and input script replays exactly.
class Random {
public:
    // Seeds the gameplay source and, from the same seed, the effect source.
    static void InitState(uint64_t seed);
    // Every source as at start-up, and no initial seed (as a new process).
    static void Reset();
    // Seeds the gameplay source only (a run's start: the effects go on as they were).
    static void SeedGameplay(uint64_t seed);
    // The seed of the last InitState, once: the first run after it takes it as its own seed,
    // so that run plays as the process's seed says.
    static std::optional<uint64_t> TakeInitialSeed();
    // Integer in [min, max); min when max <= min.
    static int Range(int min, int max);
    // Float in [min, max] (both ends included).
    static float Range(float min, float max);
    // Float in [0, 1].
    static float Value() { return Range(0.0f, 1.0f); }
    static Vector2 InsideUnitCircle();
    // A full 64-bit draw (a seed for the next run).
    static uint64_t Next64() { return Engine()(); }
    // A digest of the gameplay source's state that does not advance it: two sources that will
    // draw the same numbers answer the same.
    static uint64_t Fingerprint();

private:
    friend class EffectRandom;
    static std::mt19937_64& Engine();
};

// Draws made only for looks (particles, sparkles): a source of their own, so switching the
// effects off or on never changes a gameplay draw of a seeded run.
class EffectRandom {
public:
    static int Range(int min, int max);
    static float Range(float min, float max);
    static float Value() { return Range(0.0f, 1.0f); }
    static Vector2 InsideUnitCircle();

private:
    friend class Random;
    static std::mt19937_64& Engine();
};

// Draws of the particle systems that are part of a scene's looks but not effects that can be
// switched off (a run's trails, the saucer's exhaust): a source of their own, so they change
// neither a run (the gameplay source) nor the effects' sequence.
class LooksRandom {
public:
    static float Range(float min, float max);
    static float Value() { return Range(0.0f, 1.0f); }
    static Vector2 InsideUnitCircle();

private:
    friend class Random;
    static std::mt19937_64& Engine();
};

}  // namespace engine
