#pragma once
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "ui/EventDelegate.h"

namespace ui {

// Animates one property from a start to an end value over a duration. Enabled, it plays;
// when a one-shot play reaches its end it disables itself and runs its finished bindings.
// ResetToBeginning puts it back at the start of its current direction (and its delay), so a
// Reset followed by PlayForward replays it from the start.
class UITweener : public engine::Behaviour {
public:
    enum class Method { Linear, EaseIn, EaseOut, EaseInOut, BounceIn, BounceOut, BackOut };
    enum class Style { Once, Loop, PingPong };

    std::vector<EventDelegate> onFinished;

    Method GetMethod() const { return method_; }
    void SetMethod(Method m) { method_ = m; }
    Style GetStyle() const { return style_; }
    void SetStyle(Style s) { style_ = s; }
    float Duration() const { return duration_; }
    void SetDuration(float seconds) { duration_ = seconds; }
    float Delay() const { return delay_; }
    void SetDelay(float seconds) {
        delay_ = seconds;
        delayLeft_ = seconds;
    }
    bool IgnoreTimeScale() const { return ignoreTimeScale_; }
    void SetIgnoreTimeScale(bool b) { ignoreTimeScale_ = b; }
    int TweenGroup() const { return group_; }
    void SetTweenGroup(int g) { group_ = g; }

    // 0..1 through the tween, before easing.
    float TweenFactor() const { return factor_; }
    bool IsForward() const { return forward_; }

    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    void Play(bool forward);
    void Toggle() { Play(!forward_); }
    void ResetToBeginning();
    // From the start, forward, now (the Begin helpers of the tweens use it).
    void Restart();
    // Applies the value at a factor now (0 = from, 1 = to).
    void Sample(float factor, bool finished);

    // The tween whose finished bindings are running (null outside them).
    static UITweener* Current() { return current_.Get(); }
    // The eased value of a linear factor.
    static float Ease(Method method, float t);

    void Update() override;

protected:
    // Sets the animated property to the eased factor.
    virtual void OnUpdate(float eased, bool finished) = 0;

private:
    Method method_ = Method::Linear;
    Style style_ = Style::Once;
    float duration_ = 1;
    float delay_ = 0;
    float delayLeft_ = 0;
    bool ignoreTimeScale_ = true;
    int group_ = 0;
    float factor_ = 0;
    bool forward_ = true;
    static inline engine::Ref<UITweener> current_;
};

}  // namespace ui
