#include "ui/TweenPosition.h"

#include "ui/UIWidget.h"

namespace ui {

engine::Vector3 TweenPosition::Value() const {
    return transform().LocalPosition();
}

void TweenPosition::SetValue(engine::Vector3 v) {
    transform().SetLocalPosition(v);
}

void TweenPosition::OnUpdate(float eased, bool finished) {
    (void)finished;
    SetValue(engine::Vector3::LerpUnclamped(from_, to_, eased));
}

TweenPosition* TweenPosition::Begin(engine::GameObject& object, float duration,
                                    engine::Vector3 value) {
    auto* t = object.GetComponent<TweenPosition>();
    if (!t) t = object.AddComponent<TweenPosition>();
    t->SetFrom(t->Value());
    t->SetTo(value);
    t->SetDuration(duration);
    t->Restart();
    return t;
}

}  // namespace ui
