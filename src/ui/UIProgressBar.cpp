/*
 * Keeps a 0..1 value and projects it onto the foreground and thumb, and maps a world point back to
 * a value. SetValue normalises its input, then runs ForceUpdate before the change bindings, so
 * they see the bar already updated. ForceUpdate and ValueAt share the same track choice and
 * direction rules, so they must change together.
 */
#include "ui/UIProgressBar.h"

#include <cmath>

#include "engine/GameObject.h"
#include "ui/UISprite.h"

namespace ui {

void UIProgressBar::SetForeground(UIWidget* w) {
    foreground_ = w;
    // Captured before ForceUpdate, which may resize the widget and so lose its full extent.
    if (w) fullSize_ = w->Size();
    ForceUpdate();
}

void UIProgressBar::SetValue(float value) {
    // NaN and infinities become 0 here, before rounding and comparison.
    value = engine::Mathf::Clamp01(std::isfinite(value) ? value : 0.0f);
    // N steps give N - 1 intervals: with 5 steps, 0.6 becomes round(2.4) / 4 = 0.5.
    if (steps_ > 1) value = std::round(value * float(steps_ - 1)) / float(steps_ - 1);
    if (value == value_) return;
    value_ = value;
    ForceUpdate();
    // Saved and restored so that a binding which sets another bar's value gets its own bar back as
    // current afterwards.
    engine::Ref<UIProgressBar> previous = current_;
    current_ = this;
    EventDelegate::Execute(onChange);
    current_ = previous;
}

void UIProgressBar::ForceUpdate() {
    bool horizontal = fill_ == ProgressFill::LeftToRight || fill_ == ProgressFill::RightToLeft;
    bool inverted = fill_ == ProgressFill::RightToLeft || fill_ == ProgressFill::TopToBottom;
    if (UIWidget* fg = foreground_.Get()) {
        auto* sprite = dynamic_cast<UISprite*>(fg);
        if (sprite && sprite->GetFillDirection() != FillDirection::None) {
            sprite->SetFillAmount(value_);
        } else if (horizontal) {
            fg->SetSize(fullSize_.x * value_, fullSize_.y);
        } else {
            fg->SetSize(fullSize_.x, fullSize_.y * value_);
        }
    }
    engine::GameObject* thumb = thumb_.Get();
    UIWidget* track = background_.Get() ? background_.Get() : foreground_.Get();
    if (thumb && track) {
        UIRect r = track->LocalRect();
        // A foreground used as the track may be resized to the value, so its full rectangle is
        // rebuilt around the pivot; a width of 200 with pivot fraction 0.5 spans -100 to 100.
        if (track == foreground_.Get()) {
            engine::Vector2 f = PivotFraction(track->GetPivot());
            r = {-f.x * fullSize_.x, -f.y * fullSize_.y, (1 - f.x) * fullSize_.x,
                 (1 - f.y) * fullSize_.y};
        }
        float t = inverted ? 1 - value_ : value_;
        engine::Vector3 local = horizontal
                                    ? engine::Vector3{r.x0 + r.Width() * t, r.Center().y, 0}
                                    : engine::Vector3{r.Center().x, r.y0 + r.Height() * t, 0};
        engine::Vector3 world = track->transform().TransformPoint(local);
        engine::Vector3 keepZ = thumb->transform().Position();
        thumb->transform().SetPosition({world.x, world.y, keepZ.z});
    }
}

float UIProgressBar::ValueAt(engine::Vector3 world) const {
    UIWidget* track = background_.Get() ? background_.Get() : foreground_.Get();
    if (!track) track = GetComponent<UIWidget>();
    if (!track) return value_;
    UIRect r = track->LocalRect();
    if (track == foreground_.Get()) {
        engine::Vector2 f = PivotFraction(track->GetPivot());
        r = {-f.x * fullSize_.x, -f.y * fullSize_.y, (1 - f.x) * fullSize_.x,
             (1 - f.y) * fullSize_.y};
    }
    engine::Vector3 local = track->transform().InverseTransformPoint(world);
    bool horizontal = fill_ == ProgressFill::LeftToRight || fill_ == ProgressFill::RightToLeft;
    bool inverted = fill_ == ProgressFill::RightToLeft || fill_ == ProgressFill::TopToBottom;
    // Inverse of the thumb placement; a track without extent yields t = 0, which an inverted bar
    // reports as 1.
    float t = horizontal ? (r.Width() > 0 ? (local.x - r.x0) / r.Width() : 0)
                         : (r.Height() > 0 ? (local.y - r.y0) / r.Height() : 0);
    t = engine::Mathf::Clamp01(t);
    return inverted ? 1 - t : t;
}

}  // namespace ui
