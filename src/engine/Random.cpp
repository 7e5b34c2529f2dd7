/*
 * Keeps three separate 64-bit Mersenne Twister engines, so drawing from one never shifts the
 * sequence of another. Public draws pass their own class's engine to shared helpers that map raw
 * output to a range or a disc point. InitState and Reset reseed all three engines, while
 * SeedGameplay touches one. No locking guards the engines or the pending initial seed.
 */
#include "engine/Random.h"

#include <cmath>

namespace engine {

namespace {
// The sources' seeds at start-up, before any InitState.
constexpr uint64_t kGameplayStartSeed = 0x5eedC0FFEEull;
constexpr uint64_t kEffectStartSeed = 0xEFFEC7C0FFEEull;
constexpr uint64_t kLooksStartSeed = 0x100C5C0FFEEull;
}  // namespace

std::mt19937_64& Random::Engine() {
    static std::mt19937_64 engine(kGameplayStartSeed);
    return engine;
}

std::mt19937_64& EffectRandom::Engine() {
    static std::mt19937_64 engine(kEffectStartSeed);
    return engine;
}

uint64_t Random::Fingerprint() {
    // Draws come from a copy, so the real engine keeps its position.
    std::mt19937_64 copy = Engine();
    uint64_t a = copy();
    return a ^ (copy() * 0x9E3779B97F4A7C15ull);
}

std::mt19937_64& LooksRandom::Engine() {
    static std::mt19937_64 engine(kLooksStartSeed);
    return engine;
}

namespace {
std::optional<uint64_t>& InitialSeed() {
    static std::optional<uint64_t> seed;
    return seed;
}
}  // namespace

std::optional<uint64_t> Random::TakeInitialSeed() {
    // Copied out before the reset, so a second call gets nullopt until InitState runs again.
    auto seed = InitialSeed();
    InitialSeed().reset();
    return seed;
}

void Random::Reset() {
    InitialSeed().reset();
    Engine().seed(kGameplayStartSeed);
    EffectRandom::Engine().seed(kEffectStartSeed);
    LooksRandom::Engine().seed(kLooksStartSeed);
}

void Random::SeedGameplay(uint64_t seed) {
    Engine().seed(seed);
}

void Random::InitState(uint64_t seed) {
    InitialSeed() = seed;
    Engine().seed(seed);
    // The XOR gives each engine a different seed, so their sequences do not mirror the gameplay
    // one.
    EffectRandom::Engine().seed(seed ^ 0xEFFEC7ull);
    LooksRandom::Engine().seed(seed ^ 0x100C5ull);
}

namespace {

int DrawInt(std::mt19937_64& engine, int min, int max) {
    // Also prevents a modulo by zero; this path consumes no draw.
    if (max <= min) return min;
    // Widened first because the full int range overflows int. For min -2 and max 3 the span is 5,
    // and a raw draw of 13 gives -2 + 3 = 1.
    uint64_t span = uint64_t(int64_t(max) - int64_t(min));
    return int(int64_t(min) + int64_t(engine() % span));
}

float DrawFloat(std::mt19937_64& engine, float min, float max) {
    // 24 random bits over [0, 2^24] inclusive, so both ends can come up.
    uint64_t bits = engine() % ((1ull << 24) + 1);
    float t = float(bits) / float(1u << 24);
    return min + (max - min) * t;
}

Vector2 DrawInsideUnitCircle(std::mt19937_64& engine) {
    float angle = DrawFloat(engine, 0.0f, 2.0f * Mathf::PI);
    // The square root spreads points evenly by area: a draw of 0.25 becomes radius 0.5, which
    // encloses a quarter of the disc.
    float radius = std::sqrt(DrawFloat(engine, 0.0f, 1.0f));
    return {std::cos(angle) * radius, std::sin(angle) * radius};
}

}  // namespace

int Random::Range(int min, int max) {
    return DrawInt(Engine(), min, max);
}
float Random::Range(float min, float max) {
    return DrawFloat(Engine(), min, max);
}
Vector2 Random::InsideUnitCircle() {
    return DrawInsideUnitCircle(Engine());
}

int EffectRandom::Range(int min, int max) {
    return DrawInt(Engine(), min, max);
}
float EffectRandom::Range(float min, float max) {
    return DrawFloat(Engine(), min, max);
}
Vector2 EffectRandom::InsideUnitCircle() {
    return DrawInsideUnitCircle(Engine());
}

float LooksRandom::Range(float min, float max) {
    return DrawFloat(Engine(), min, max);
}
Vector2 LooksRandom::InsideUnitCircle() {
    return DrawInsideUnitCircle(Engine());
}

}  // namespace engine
