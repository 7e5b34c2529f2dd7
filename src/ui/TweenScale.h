#pragma once
#include "engine/Math.h"
#include "ui/TweenValue.h"

namespace ui {

// Tweens the local scale of its object.
class TweenScale : public TweenValue<TweenScale, engine::Vector3> {
public:
    TweenScale() : TweenValue(engine::Vector3::One()) {}
    engine::Vector3 Value() const;
    void SetValue(engine::Vector3 v);
    static engine::Vector3 Mix(engine::Vector3 a, engine::Vector3 b, float t) {
        return engine::Vector3::LerpUnclamped(a, b, t);
    }
};

}  // namespace ui
