#pragma once
#include "runtime/CoroutineClass.h"

namespace Vesk {

// A timer counted in frame time. It stands still while the scene is paused (scPause) unless
// IgnorePause is set.
class CWait {
public:
    bool IgnorePause = false;
    float accumtime = 0;  // seconds flowed
    float timelimit = 0;  // seconds

    CWait() = default;
    explicit CWait(float time) : timelimit(time) {}

    // True once more than the limit has flowed; otherwise counts this frame's time and answers
    // false. While paused (and not ignoring it) nothing is counted.
    bool IsExpired();
    bool NotYet() { return !IsExpired(); }

    float Flowed() const { return accumtime; }
    void SetFlowed(float flowed) { accumtime = flowed; }
    float Left() const { return timelimit - accumtime; }

    float FlowedRatio() const;
    float FlowedRatioSin() const;
    float FlowedRatio1MinusCos() const;
    float FlowedRatioSinToPI() const;
    float LeftRatio() const { return (timelimit - accumtime) / timelimit; }
    float LeftRatioSin() const;
    float LeftRatio1MinusCos() const;

    void Reset() { accumtime = timelimit = 0; }
    void Reset(float time) {
        accumtime = 0;
        timelimit = time;
    }

    // A task that ends once `time` seconds have flowed; routines wait a time by waiting on it.
    static CoroutineClassPtr ForSeconds(float time);
    static CoroutineClassPtr ForSeconds_IgnorePause(float time);
};

}  // namespace Vesk
