#include "engine/Random.h"

#include <cmath>

namespace engine {

std::mt19937_64& Random::Engine() {
    static std::mt19937_64 engine(0x5eedC0FFEEull);
    return engine;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    uint64_t span = uint64_t(int64_t(max) - int64_t(min));
    return int(int64_t(min) + int64_t(Engine()() % span));
}

float Random::Range(float min, float max) {
    // 24 random bits over [0, 2^24] inclusive, so both ends can come up.
    uint64_t bits = Engine()() % ((1ull << 24) + 1);
    float t = float(bits) / float(1u << 24);
    return min + (max - min) * t;
}

Vector2 Random::InsideUnitCircle() {
    float angle = Range(0.0f, 2.0f * Mathf::PI);
    float radius = std::sqrt(Value());
    return {std::cos(angle) * radius, std::sin(angle) * radius};
}

}  // namespace engine
