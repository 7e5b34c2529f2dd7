/*
 * Steps the static clocks that World drives: at time scale 0.5 a 1/60 s step adds 1/120 s to game
 * time but the full 1/60 s to real time.
 */
#include "engine/Time.h"

namespace engine {

void Time::Advance(float unscaledStep) {
    unscaledDeltaTime_ = unscaledStep;
    deltaTime_ = unscaledStep * timeScale_;
    time_ += deltaTime_;
    realtime_ += unscaledStep;
    ++frameCount_;
}

void Time::AdvanceHeld(float unscaledStep) {
    unscaledDeltaTime_ = unscaledStep;
    deltaTime_ = 0;
    realtime_ += unscaledStep;
    ++frameCount_;
}

void Time::Reset() {
    deltaTime_ = unscaledDeltaTime_ = 0;
    timeScale_ = 1;
    time_ = realtime_ = levelLoadTime_ = 0;
    frameCount_ = 0;
}

}  // namespace engine
