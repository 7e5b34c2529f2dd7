#pragma once
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "ui/UITweener.h"

namespace ui {

// Tweens the colour (alpha included) of the widget on its object.
class TweenColor : public UITweener {
public:
    engine::Color From() const { return from_; }
    engine::Color To() const { return to_; }
    void SetFrom(engine::Color v) { from_ = v; }
    void SetTo(engine::Color v) { to_ = v; }
    engine::Color Value() const;
    void SetValue(engine::Color v);

    // Adds (or reuses) the tween on the object and plays it from the current value.
    static TweenColor* Begin(engine::GameObject& object, float duration, engine::Color value);

protected:
    void OnUpdate(float eased, bool finished) override;

private:
    engine::Color from_ = engine::Color::White(), to_ = engine::Color::White();
};

}  // namespace ui
