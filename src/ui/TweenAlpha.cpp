#include "ui/TweenAlpha.h"

#include "ui/UIPanel.h"
#include "ui/UIWidget.h"

namespace ui {

float TweenAlpha::Value() const {
    if (auto* w = GetComponent<UIWidget>()) return w->Alpha();
    if (auto* p = GetComponent<UIPanel>()) return p->Alpha();
    return 1;
}

void TweenAlpha::SetValue(float a) {
    if (auto* w = GetComponent<UIWidget>()) {
        w->SetAlpha(a);
    } else if (auto* p = GetComponent<UIPanel>()) {
        p->SetAlpha(a);
    }
}

void TweenAlpha::OnUpdate(float eased, bool finished) {
    (void)finished;
    SetValue(engine::Mathf::LerpUnclamped(from_, to_, eased));
}

TweenAlpha* TweenAlpha::Begin(engine::GameObject& object, float duration, float alpha) {
    auto* t = object.GetComponent<TweenAlpha>();
    if (!t) t = object.AddComponent<TweenAlpha>();
    t->SetFrom(t->Value());
    t->SetTo(alpha);
    t->SetDuration(duration);
    t->Restart();
    return t;
}

}  // namespace ui
