#include "ui/TweenColor.h"

#include "ui/UIWidget.h"

namespace ui {

namespace {

// Unclamped, so overshooting curves overshoot; the widget clamps alpha.
engine::Color LerpColor(engine::Color a, engine::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

}  // namespace

engine::Color TweenColor::Value() const {
    if (auto* w = GetComponent<UIWidget>()) return w->GetColor();
    return engine::Color::White();
}

void TweenColor::SetValue(engine::Color v) {
    if (auto* w = GetComponent<UIWidget>()) w->SetColor(v);
}

void TweenColor::OnUpdate(float eased, bool finished) {
    (void)finished;
    SetValue(LerpColor(from_, to_, eased));
}

TweenColor* TweenColor::Begin(engine::GameObject& object, float duration, engine::Color value) {
    auto* t = object.GetComponent<TweenColor>();
    if (!t) t = object.AddComponent<TweenColor>();
    t->SetFrom(t->Value());
    t->SetTo(value);
    t->SetDuration(duration);
    t->Restart();
    return t;
}

}  // namespace ui
