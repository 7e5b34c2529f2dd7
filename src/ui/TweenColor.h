#pragma once
#include "engine/Color.h"
#include "ui/TweenValue.h"

namespace ui {

// Tweens the colour (alpha included) of the widget on its object.
class TweenColor : public TweenValue<TweenColor, engine::Color> {
public:
    TweenColor() : TweenValue(engine::Color::White()) {}
    engine::Color Value() const;
    void SetValue(engine::Color v);
    static engine::Color Mix(engine::Color a, engine::Color b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                a.a + (b.a - a.a) * t};
    }
};

}  // namespace ui
