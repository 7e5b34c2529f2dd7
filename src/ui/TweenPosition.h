#pragma once
#include "engine/Math.h"
#include "ui/TweenValue.h"

namespace ui {

// Tweens the local position of its object.
class TweenPosition : public TweenValue<TweenPosition, engine::Vector3> {
public:
    TweenPosition() : TweenValue(engine::Vector3::Zero()) {}
    engine::Vector3 Value() const;
    void SetValue(engine::Vector3 v);
    static engine::Vector3 Mix(engine::Vector3 a, engine::Vector3 b, float t) {
        return engine::Vector3::LerpUnclamped(a, b, t);
    }
};

}  // namespace ui
