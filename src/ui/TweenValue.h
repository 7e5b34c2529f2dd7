#pragma once
#include "engine/GameObject.h"
#include "ui/UITweener.h"

namespace ui {

// The shared part of the value tweens: a from and a to value, mixed by the eased time (not
// clamped, so overshooting curves overshoot) and written through the derived tween's SetValue.
// Derived provides Value(), SetValue(T) and a static Mix(from, to, t).
template <class Derived, class T>
class TweenValue : public UITweener {
public:
    T From() const { return from_; }
    T To() const { return to_; }
    void SetFrom(T v) { from_ = v; }
    void SetTo(T v) { to_ = v; }

    // Adds (or reuses) the tween on the object and plays it from the current value.
    static Derived* Begin(engine::GameObject& object, float duration, T value) {
        auto* t = object.GetComponent<Derived>();
        if (!t) t = object.AddComponent<Derived>();
        t->SetFrom(t->Value());
        t->SetTo(value);
        t->SetDuration(duration);
        t->Restart();
        return t;
    }

protected:
    explicit TweenValue(T initial) : from_(initial), to_(initial) {}
    void OnUpdate(float eased, bool finished) override {
        (void)finished;
        auto& self = static_cast<Derived&>(*this);
        self.SetValue(Derived::Mix(from_, to_, eased));
    }

private:
    T from_, to_;
};

}  // namespace ui
