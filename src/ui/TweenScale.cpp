#include "ui/TweenScale.h"

#include "ui/UIWidget.h"

namespace ui {

engine::Vector3 TweenScale::Value() const {
    return transform().LocalScale();
}

void TweenScale::SetValue(engine::Vector3 v) {
    transform().SetLocalScale(v);
}

void TweenScale::OnUpdate(float eased, bool finished) {
    (void)finished;
    SetValue(engine::Vector3::LerpUnclamped(from_, to_, eased));
}

TweenScale* TweenScale::Begin(engine::GameObject& object, float duration, engine::Vector3 value) {
    auto* t = object.GetComponent<TweenScale>();
    if (!t) t = object.AddComponent<TweenScale>();
    t->SetFrom(t->Value());
    t->SetTo(value);
    t->SetDuration(duration);
    t->Restart();
    return t;
}

}  // namespace ui
