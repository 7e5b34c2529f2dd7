#pragma once
#include "engine/Math.h"
#include "ui/TweenValue.h"

namespace ui {

// Tweens the alpha of the widget on its object (or, without one, of its panel).
class TweenAlpha : public TweenValue<TweenAlpha, float> {
public:
    TweenAlpha() : TweenValue(1.0f) {}
    float Value() const;
    void SetValue(float v);
    static float Mix(float a, float b, float t) { return engine::Mathf::LerpUnclamped(a, b, t); }
};

}  // namespace ui
