/*
 * Moves a factor between 0 and 1 by dt / duration_ per frame, eases it and hands it to OnUpdate.
 * The enabled state doubles as the running flag: Play and Restart switch it on, finishing switches
 * it off. Update uses up the delay before it moves the factor.
 */
#include "ui/UITweener.h"

#include <cmath>

#include "engine/Math.h"
#include "engine/Time.h"

namespace ui {

namespace {

// Four parabolas that meet at height 1, with low points of 0.75, 0.9375 and 0.984375 between them.
// At t = 1 / 2.75 the first gives 7.5625 / 7.5625 = 1.
float BounceOut(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

}  // namespace

float UITweener::Ease(Method method, float t) {
    t = engine::Mathf::Clamp01(t);
    switch (method) {
        case Method::Linear:
            return t;
        case Method::EaseIn:
            return t * t * t;
        case Method::EaseOut: {
            float u = 1 - t;
            return 1 - u * u * u;
        }
        case Method::EaseInOut:
            return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
        case Method::BounceIn:
            return 1 - BounceOut(1 - t);
        case Method::BounceOut:
            return BounceOut(t);
        // Overshoots before settling: t = 0.5 gives about 1.09, so OnUpdate has to cope with
        // values above 1.
        case Method::BackOut: {
            const float c1 = 1.70158f, c3 = c1 + 1;
            float u = t - 1;
            return 1 + c3 * u * u * u + c1 * u * u;
        }
    }
    return t;
}

void UITweener::Play(bool forward) {
    forward_ = forward;
    SetEnabled(true);
}

// Applies the start value at once but does not enable the tween; Restart does the reverse and
// shows its first value at the next Update.
void UITweener::ResetToBeginning() {
    factor_ = forward_ ? 0.0f : 1.0f;
    delayLeft_ = delay_;
    Sample(factor_, false);
}

void UITweener::Restart() {
    forward_ = true;
    factor_ = 0;
    delayLeft_ = delay_;
    SetEnabled(true);
}

void UITweener::Sample(float factor, bool finished) {
    factor = engine::Mathf::Clamp01(factor);
    OnUpdate(Ease(method_, factor), finished);
}

void UITweener::Update() {
    float dt = ignoreTimeScale_ ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime();
    if (delayLeft_ > 0) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0) return;
        // Time beyond the delay goes into the tween: 0.01 s left and a 0.03 s frame give 0.02 s of
        // movement.
        dt = -delayLeft_;
        delayLeft_ = 0;
    }
    float step = duration_ > 0 ? dt / duration_ : 1.0f;
    factor_ += forward_ ? step : -step;
    bool finished = false;
    switch (style_) {
        case Style::Once:
            if (factor_ >= 1 || factor_ <= 0) {
                factor_ = engine::Mathf::Clamp01(factor_);
                finished = true;
            }
            break;
        case Style::Loop:
            // Wrapping keeps the excess so the pace stays even: 1.25 becomes 0.25, and -0.25
            // becomes 0.75.
            if (factor_ > 1) factor_ -= std::floor(factor_);
            if (factor_ < 0) factor_ += std::ceil(-factor_);
            break;
        case Style::PingPong:
            if (factor_ > 1) {
                // Reflects the excess at the end: 1.2 turns back to 0.8.
                factor_ = 2 - factor_;
                forward_ = false;
            } else if (factor_ < 0) {
                factor_ = -factor_;
                forward_ = true;
            }
            break;
    }
    Sample(factor_, finished);
    if (!finished) return;
    // Disabled before the bindings run, so one that calls Play or Restart leaves the tween
    // running.
    SetEnabled(false);
    engine::Ref<UITweener> previous = current_;
    current_ = this;
    EventDelegate::Execute(onFinished);
    current_ = previous;
}

}  // namespace ui
