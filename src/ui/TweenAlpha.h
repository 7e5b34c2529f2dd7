#pragma once
#include "engine/GameObject.h"
#include "ui/UITweener.h"

namespace ui {

// Tweens the alpha of the widget on its object (or, without one, of its panel).
class TweenAlpha : public UITweener {
public:
    float From() const { return from_; }
    float To() const { return to_; }
    void SetFrom(float a) { from_ = a; }
    void SetTo(float a) { to_ = a; }
    float Value() const;
    void SetValue(float a);

    // Adds (or reuses) the tween on the object and plays it from the current alpha.
    static TweenAlpha* Begin(engine::GameObject& object, float duration, float alpha);

protected:
    void OnUpdate(float eased, bool finished) override;

private:
    float from_ = 1, to_ = 1;
};

}  // namespace ui
