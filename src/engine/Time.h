#pragma once
#include <cstdint>

namespace engine {

// Frame time. Game logic always steps 1/60 s (scaled by TimeScale); windows and headless
// runs therefore play identically.
class Time {
public:
    static constexpr float kFixedStep = 1.0f / 60.0f;

    static float DeltaTime() { return deltaTime_; }
    static float UnscaledDeltaTime() { return unscaledDeltaTime_; }
    static float TimeScale() { return timeScale_; }
    static void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    // Scaled seconds since start-up ("time"), and unscaled.
    static double Elapsed() { return time_; }
    static double RealtimeSinceStartup() { return realtime_; }
    static float TimeSinceLevelLoad() { return float(time_ - levelLoadTime_); }
    static int64_t FrameCount() { return frameCount_; }

private:
    friend class World;
    static void Advance(float unscaledStep);
    // A held frame: real time and the frame count go on, game time stands still.
    static void AdvanceHeld(float unscaledStep);
    static void MarkLevelLoad() { levelLoadTime_ = time_; }
    static void Reset();

    static inline float deltaTime_ = 0;
    static inline float unscaledDeltaTime_ = 0;
    static inline float timeScale_ = 1;
    static inline double time_ = 0;
    static inline double realtime_ = 0;
    static inline double levelLoadTime_ = 0;
    static inline int64_t frameCount_ = 0;
};

}  // namespace engine
