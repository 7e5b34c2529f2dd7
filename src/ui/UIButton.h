#pragma once
#include <vector>

#include "engine/Color.h"
#include "engine/Ref.h"
#include "ui/EventDelegate.h"
#include "ui/UIEventReceiver.h"
#include "ui/UIWidget.h"

namespace ui {

enum class ButtonState { Normal, Hover, Pressed, Disabled };

// A clickable control: its click bindings run when a press is released over it without
// having become a drag. While not enabled it ignores presses and shows the disabled colour;
// pressed and hovered it tints its target widget (its own widget unless set).
class UIButton : public UIEventReceiver {
public:
    std::vector<EventDelegate> onClick;

    bool IsEnabled() const { return isEnabled_; }
    void SetIsEnabled(bool enabled);
    bool IsInteractable() const override { return UIEventReceiver::IsInteractable() && isEnabled_; }

    UIWidget* TweenTarget() const;
    void SetTweenTarget(UIWidget* widget);
    // The colour of the normal state; hover and pressed colours are derived from it unless set.
    void SetDefaultColor(engine::Color c);
    engine::Color DefaultColor() const { return normal_; }
    void SetStateColors(engine::Color hover, engine::Color pressed, engine::Color disabled);
    // Scale of the target while pressed (1: none).
    void SetPressedScale(float s) { pressedScale_ = s; }
    // Seconds a colour change takes.
    void SetDuration(float seconds) { duration_ = seconds; }

    ButtonState State() const { return state_; }
    // The button whose click bindings are running (null outside them).
    static UIButton* Current() { return current_.Get(); }

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    void OnPress(bool pressed, const UIPointer& pointer) override;
    void OnClick(const UIPointer& pointer) override;
    void OnHover(bool over) override;

private:
    void SetState(ButtonState s, bool instant);
    engine::Color StateColor(ButtonState s) const;
    void CaptureDefaults();

    bool isEnabled_ = true;
    bool captured_ = false;
    bool customColors_ = false;
    engine::Ref<UIWidget> target_;
    engine::Color normal_ = engine::Color::White();
    engine::Color hover_, pressed_, disabled_ = engine::Color::Hex(0xB9BEC7);
    engine::Vector3 baseScale_ = engine::Vector3::One();
    float pressedScale_ = 1;
    float duration_ = 0.08f;
    ButtonState state_ = ButtonState::Normal;
    bool hovered_ = false;
    engine::Color from_, to_;
    float t_ = 1;
    static inline engine::Ref<UIButton> current_;
};

}  // namespace ui
