/*
 * Tints a widget by button state and runs the click bindings. Pointer events and setters choose a
 * state; SetState records the colour to leave from and the one to reach, and Update fades between
 * them. CaptureDefaults must read the widget's own colour and scale before the first tint, which
 * is why Awake, OnEnable and the colour setters call it first.
 */
#include "ui/UIButton.h"

#include "engine/GameObject.h"
#include "engine/Time.h"

namespace ui {

using engine::Color;

namespace {

// Moves each channel part of the way to 1: 0.6 with amount 0.15 gives 0.6 + 0.4 * 0.15 = 0.66.
// Alpha is kept.
Color Lighten(Color c, float amount) {
    return {c.r + (1 - c.r) * amount, c.g + (1 - c.g) * amount, c.b + (1 - c.b) * amount, c.a};
}
Color Darken(Color c, float factor) {
    return {c.r * factor, c.g * factor, c.b * factor, c.a};
}

}  // namespace

UIWidget* UIButton::TweenTarget() const {
    if (UIWidget* w = target_.Get()) return w;
    return GetComponent<UIWidget>();
}

void UIButton::SetTweenTarget(UIWidget* widget) {
    target_ = widget;
    captured_ = false;
    CaptureDefaults();
}

void UIButton::CaptureDefaults() {
    if (captured_) return;
    UIWidget* w = TweenTarget();
    if (!w) return;
    captured_ = true;
    normal_ = w->GetColor();
    baseScale_ = w->transform().LocalScale();
    if (!customColors_) {
        hover_ = Lighten(normal_, 0.15f);
        pressed_ = Darken(normal_, 0.78f);
    }
}

void UIButton::SetDefaultColor(Color c) {
    // Captured first, as a later capture would overwrite the given colour with the widget's.
    CaptureDefaults();
    normal_ = c;
    if (!customColors_) {
        hover_ = Lighten(c, 0.15f);
        pressed_ = Darken(c, 0.78f);
    }
    SetState(state_, true);
}

void UIButton::SetStateColors(Color hover, Color pressed, Color disabled) {
    CaptureDefaults();
    customColors_ = true;
    hover_ = hover;
    pressed_ = pressed;
    disabled_ = disabled;
    SetState(state_, true);
}

void UIButton::SetIsEnabled(bool enabled) {
    if (enabled == isEnabled_ && captured_) return;
    isEnabled_ = enabled;
    CaptureDefaults();
    // OnHover keeps hovered_ current while disabled, so enabling under the pointer goes straight
    // to Hover.
    SetState(
        enabled ? (hovered_ ? ButtonState::Hover : ButtonState::Normal) : ButtonState::Disabled,
        true);
}

Color UIButton::StateColor(ButtonState s) const {
    switch (s) {
        case ButtonState::Normal:
            return normal_;
        case ButtonState::Hover:
            return hover_;
        case ButtonState::Pressed:
            return pressed_;
        case ButtonState::Disabled:
            // Keeps the button's own transparency: disabled alpha 1 with normal alpha 0.5 gives
            // 0.5.
            return disabled_.WithAlpha(disabled_.a * normal_.a);
    }
    return normal_;
}

void UIButton::SetState(ButtonState s, bool instant) {
    state_ = s;
    UIWidget* w = TweenTarget();
    if (!w) return;
    // Starting from the shown colour lets an interrupted fade turn round without a jump.
    from_ = w->GetColor();
    to_ = StateColor(s);
    t_ = (instant || duration_ <= 0) ? 1.0f : 0.0f;
    if (t_ >= 1) w->SetColor(to_);
    if (pressedScale_ != 1) {
        w->transform().SetLocalScale(s == ButtonState::Pressed ? baseScale_ * pressedScale_
                                                               : baseScale_);
    }
}

void UIButton::Awake() {
    CaptureDefaults();
}

void UIButton::OnEnable() {
    CaptureDefaults();
    hovered_ = false;
    SetState(isEnabled_ ? ButtonState::Normal : ButtonState::Disabled, true);
}

void UIButton::Update() {
    if (t_ >= 1) return;
    UIWidget* w = TweenTarget();
    if (!w) return;
    t_ = std::min(1.0f, t_ + engine::Time::UnscaledDeltaTime() / duration_);
    w->SetColor(Color::Lerp(from_, to_, t_));
}

void UIButton::OnPress(bool pressed, const UIPointer& pointer) {
    (void)pointer;
    if (!isEnabled_) return;
    SetState(pressed ? ButtonState::Pressed : (hovered_ ? ButtonState::Hover : ButtonState::Normal),
             false);
}

void UIButton::OnHover(bool over) {
    hovered_ = over;
    // While pressed the hover is just noted; the release then picks Hover or Normal from it.
    if (!isEnabled_ || state_ == ButtonState::Pressed) return;
    SetState(over ? ButtonState::Hover : ButtonState::Normal, false);
}

void UIButton::OnClick(const UIPointer& pointer) {
    (void)pointer;
    if (!isEnabled_) return;
    // Kept and put back so that a click raised inside a handler leaves Current() naming the outer
    // button afterwards.
    engine::Ref<UIButton> previous = current_;
    current_ = this;
    EventDelegate::Execute(onClick);
    current_ = previous;
}

}  // namespace ui
