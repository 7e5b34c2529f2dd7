/*
 * Counts frame time towards a limit, offers the progress as eased ratios, and wraps the same timer
 * in coroutines that yield until it expires.
 */
#include "runtime/CWait.h"

#include <cmath>
#include <numbers>

#include "engine/Time.h"
#include "runtime/scCoroutine.h"
#include "runtime/scPause.h"

namespace Vesk {

bool CWait::IsExpired() {
    if (!IgnorePause && scPause::isPause()) return false;
    // The test precedes the count, so expiry shows one call late: limit 1 with frames of 0.4 gives
    // false three times, then true.
    if (accumtime > timelimit) return true;
    accumtime += engine::Time::DeltaTime();
    return false;
}

float CWait::FlowedRatio() const {
    // 0 / 0 is NaN, which fails the comparison below and so yields 1.
    float q = accumtime / timelimit;
    return q < 1.0f ? q : 1.0f;  // a zero limit reads as done
}
float CWait::FlowedRatioSin() const {
    // Halfway this gives about 0.71, against 0.29 for FlowedRatio1MinusCos.
    return std::sin(FlowedRatio() * std::numbers::pi_v<float> / 2);
}
float CWait::FlowedRatio1MinusCos() const {
    return 1 - std::cos(FlowedRatio() * std::numbers::pi_v<float> / 2);
}
float CWait::FlowedRatioSinToPI() const {
    return std::sin(FlowedRatio() * std::numbers::pi_v<float>);
}
float CWait::LeftRatioSin() const {
    return std::sin(LeftRatio() * std::numbers::pi_v<float> / 2);
}
float CWait::LeftRatio1MinusCos() const {
    return 1 - std::cos(LeftRatio() * std::numbers::pi_v<float> / 2);
}

namespace {
Routine WaitSeconds(float time, bool ignorePause) {
    CWait wait(time);
    wait.IgnorePause = ignorePause;
    while (!wait.IsExpired()) co_yield nullptr;
}
}  // namespace

CoroutineClassPtr CWait::ForSeconds(float time) {
    return scCoroutine::Instance()->Begin(WaitSeconds(time, false).Describe("CWait.ForSeconds"));
}

CoroutineClassPtr CWait::ForSeconds_IgnorePause(float time) {
    return scCoroutine::Instance()->Begin(
        WaitSeconds(time, true).Describe("CWait.ForSeconds_IgnorePause"));
}

}  // namespace Vesk
