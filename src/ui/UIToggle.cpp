/*
 * Keeps a toggle's value, its active widget and its radio group in step, with changes going
 * through Set. A group is no stored list: members are found by searching the world for the same
 * number.
 */
#include "ui/UIToggle.h"

#include "engine/World.h"

namespace ui {

void UIToggle::SetActiveWidget(UIWidget* w) {
    active_ = w;
    ShowState();
}

void UIToggle::ShowState() {
    if (UIWidget* w = active_.Get()) w->SetAlpha(value_ ? 1.0f : 0.0f);
}

UIToggle* UIToggle::GetActiveToggle(int group) {
    for (UIToggle* t : engine::World::Get().FindObjectsOfType<UIToggle>(true)) {
        if (t->group_ == group && t->value_) return t;
    }
    return nullptr;
}

void UIToggle::Set(bool on, bool notify) {
    if (on == value_) {
        ShowState();
        return;
    }
    // The others switch off first, so their bindings run while this toggle still reads as off.
    if (on && group_ != 0) {
        for (UIToggle* t : engine::World::Get().FindObjectsOfType<UIToggle>(true)) {
            if (t != this && t->group_ == group_ && t->value_) t->Set(false, notify);
        }
    }
    value_ = on;
    ShowState();
    if (!notify) return;
    // Saved and restored because a binding may set another toggle; Current() is then right again
    // for the outer bindings.
    engine::Ref<UIToggle> previous = current_;
    current_ = this;
    EventDelegate::Execute(onChange);
    current_ = previous;
}

void UIToggle::Start() {
    ShowState();
}

void UIToggle::OnClick(const UIPointer& pointer) {
    (void)pointer;
    if (value_ && group_ != 0 && !canBeNone_) return;
    SetValue(!value_);
}

}  // namespace ui
