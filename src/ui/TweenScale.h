#pragma once
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "ui/UITweener.h"

namespace ui {

// Tweens the local scale of its object.
class TweenScale : public UITweener {
public:
    engine::Vector3 From() const { return from_; }
    engine::Vector3 To() const { return to_; }
    void SetFrom(engine::Vector3 v) { from_ = v; }
    void SetTo(engine::Vector3 v) { to_ = v; }
    engine::Vector3 Value() const;
    void SetValue(engine::Vector3 v);

    // Adds (or reuses) the tween on the object and plays it from the current value.
    static TweenScale* Begin(engine::GameObject& object, float duration, engine::Vector3 value);

protected:
    void OnUpdate(float eased, bool finished) override;

private:
    engine::Vector3 from_ = engine::Vector3::One(), to_ = engine::Vector3::One();
};

}  // namespace ui
