#pragma once
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "ui/EventDelegate.h"
#include "ui/UIEventReceiver.h"
#include "ui/UIWidget.h"

namespace ui {

enum class ProgressFill { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value from 0 to 1 shown by a foreground widget: a sprite with a fill direction gets the
// value as its fill amount; any other widget is resized along the fill direction. An optional
// thumb moves to the value's point. Change bindings run when the value changes.
class UIProgressBar : public UIEventReceiver {
public:
    std::vector<EventDelegate> onChange;

    float Value() const { return value_; }
    // Clamped to 0..1 (and snapped to steps when NumberOfSteps > 1).
    void SetValue(float value);

    int NumberOfSteps() const { return steps_; }
    void SetNumberOfSteps(int steps) { steps_ = steps; }
    ProgressFill GetFillDirection() const { return fill_; }
    void SetFillDirection(ProgressFill f) {
        fill_ = f;
        ForceUpdate();
    }

    UIWidget* Foreground() const { return foreground_.Get(); }
    // The foreground's current size is taken as its full size.
    void SetForeground(UIWidget* w);
    UIWidget* Background() const { return background_.Get(); }
    void SetBackground(UIWidget* w) { background_ = w; }
    engine::GameObject* Thumb() const { return thumb_.Get(); }
    void SetThumb(engine::GameObject* thumb) {
        thumb_ = thumb;
        ForceUpdate();
    }

    // The bar whose change bindings are running (null outside them).
    static UIProgressBar* Current() { return current_.Get(); }

    // Shows the current value on the foreground and thumb.
    void ForceUpdate();
    void Start() override { ForceUpdate(); }
    // A progress bar only shows; sliders take touches.
    bool IsInteractable() const override { return false; }

protected:
    // The value at a world point along the bar (background, else foreground at full size).
    float ValueAt(engine::Vector3 world) const;

private:
    float value_ = 1;
    int steps_ = 0;
    ProgressFill fill_ = ProgressFill::LeftToRight;
    engine::Ref<UIWidget> foreground_;
    engine::Ref<UIWidget> background_;
    engine::Ref<engine::GameObject> thumb_;
    engine::Vector2 fullSize_;
    static inline engine::Ref<UIProgressBar> current_;
};

}  // namespace ui
