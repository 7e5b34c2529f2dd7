/*
 * Scrolls by moving this object's transform; each move goes through MoveRelative, which
 * counter-shifts the panel's clip offset. A drag moves the content directly and builds up
 * velocity_, which OnDragEnd turns into momentum_ unless an enabled UICenterOnChild takes over.
 * Update then runs either the spring or the glide, and starts a spring when the content lies
 * outside its bounds. Positions, velocity and spring targets are in the parent's units, while clip
 * and content rectangles are panel-local.
 */
#include "ui/UIScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "ui/UICenterOnChild.h"
#include "ui/UIPanel.h"

namespace ui {

using engine::Vector3;

UIPanel* UIScrollView::Panel() const {
    return GetComponent<UIPanel>();
}

Vector3 UIScrollView::Restrict(Vector3 v) const {
    switch (movement_) {
        case Movement::Horizontal:
            return {v.x, 0, 0};
        case Movement::Vertical:
            return {0, v.y, 0};
        case Movement::Unrestricted:
            return {v.x, v.y, 0};
    }
    return v;
}

void UIScrollView::MoveRelative(Vector3 delta) {
    delta = Restrict(delta);
    if (delta.x == 0 && delta.y == 0) return;
    engine::Transform& t = transform();
    t.SetLocalPosition(t.LocalPosition() + delta);
    if (UIPanel* p = Panel()) {
        Vector3 s = t.LocalScale();
        engine::Vector2 off = p->ClipOffset();
        // The clip offset is panel-local, so the delta is divided by the scale: at scale 2, a move
        // of 10 shifts the offset by -5. A zero scale leaves that axis unshifted.
        p->SetClipOffset(
            {off.x - (s.x != 0 ? delta.x / s.x : 0), off.y - (s.y != 0 ? delta.y / s.y : 0)});
    }
}

// Clears momentum so that no old glide resumes once the spring lands.
void UIScrollView::SpringTo(Vector3 localPosition, float strength) {
    springTarget_ = localPosition;
    springStrength_ = strength;
    springing_ = true;
    momentum_ = {};
}

UIRect UIScrollView::ContentBounds() const {
    UIRect r{0, 0, 0, 0};
    bool any = false;
    const engine::Transform& t = transform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        for (UIWidget* w : t.GetChild(i)->gameObject().GetComponentsInChildren<UIWidget>()) {
            if (!w->Enabled()) continue;
            for (const Vector3& c : w->WorldCorners()) {
                Vector3 l = t.InverseTransformPoint(c);
                // The first corner seeds the box; growing it from the zero rectangle would always
                // include the panel's origin.
                if (!any) {
                    r = {l.x, l.y, l.x, l.y};
                    any = true;
                }
                r = {std::min(r.x0, l.x), std::min(r.y0, l.y), std::max(r.x1, l.x),
                     std::max(r.y1, l.y)};
            }
        }
    }
    return r;
}

Vector3 UIScrollView::ConstrainOffset() const {
    UIPanel* p = Panel();
    if (!p) return {};
    UIRect clip = p->ClipRect();
    UIRect content = ContentBounds();
    // Nothing shown (a list between two fillings): nothing to keep inside, and a spring toward
    // an empty spot would carry the next filling off.
    if (content.x0 == content.x1 && content.y0 == content.y1) return {};
    // Shift along one axis. For a view 0..300, content 40..640 gives -40 and -400..200 gives 100.
    // Short content 50..150 gives -50, or 150 with alignMax.
    auto axis = [](float cMin, float cMax, float vMin, float vMax, bool alignMax) {
        if (cMax - cMin <= vMax - vMin) {
            // Content smaller than the view: keep it at the start edge.
            return alignMax ? vMax - cMax : vMin - cMin;
        }
        if (cMin > vMin) return vMin - cMin;
        if (cMax < vMax) return vMax - cMax;
        return 0.0f;
    };
    Vector3 s = transform().LocalScale();
    float dx = axis(content.x0, content.x1, clip.x0, clip.x1, false) * s.x;
    // Y points up, so a vertical list starts at its maximum edge. The scale turns panel-local
    // units into the parent's.
    float dy = axis(content.y0, content.y1, clip.y0, clip.y1, true) * s.y;
    return Restrict({dx, dy, 0});
}

float UIScrollView::PullDistance() const {
    Vector3 off = ConstrainOffset();
    // Content pulled right needs a negative x correction and content pulled down a positive y one;
    // overshoot at the far end has the opposite sign and clamps to 0.
    return std::max(0.0f, movement_ == Movement::Horizontal ? -off.x : off.y);
}

void UIScrollView::RestrictWithinBounds(bool instant) {
    Vector3 off = ConstrainOffset();
    // Compares squared length, so offsets under 0.1 units are ignored.
    if (off.SqrMagnitude() < 0.01f) return;
    if (instant) {
        MoveRelative(off);
    } else {
        SpringTo(transform().LocalPosition() + off, 13);
    }
}

void UIScrollView::OnPress(bool pressed, const UIPointer& pointer) {
    (void)pointer;
    if (pressed) {
        // A finger on a moving list catches it.
        momentum_ = {};
        springing_ = false;
        velocity_ = {};
    }
}

void UIScrollView::OnDragStart(const UIPointer& pointer) {
    (void)pointer;
    dragging_ = true;
    movedThisFrame_ = false;
    springing_ = false;
    momentum_ = {};
    velocity_ = {};
}

void UIScrollView::OnDrag(const UIPointer& pointer) {
    const engine::Transform* parent = transform().Parent();
    Vector3 a = parent ? parent->InverseTransformPoint(pointer.lastWorld) : pointer.lastWorld;
    Vector3 b = parent ? parent->InverseTransformPoint(pointer.world) : pointer.world;
    Vector3 delta = Restrict(b - a);
    MoveRelative(delta);
    // The floor keeps the division finite when no time has passed.
    float dt = std::max(engine::Time::UnscaledDeltaTime(), 1.0f / 240.0f);
    // Averages out jitter: a steady 600 units per second reads 300, 450, then 525.
    velocity_ = Vector3::LerpUnclamped(velocity_, delta / dt, 0.5f);
    movedThisFrame_ = true;
}

void UIScrollView::OnDragEnd(const UIPointer& pointer) {
    (void)pointer;
    dragging_ = false;
    auto* centre = gameObject().GetComponentInChildren<UICenterOnChild>();
    if (centre && centre->Enabled()) {
        centre->Recenter();
    } else {
        momentum_ = velocity_;
    }
    // Runs after the hand-over, so a binding that calls SpringTo replaces the glide.
    EventDelegate::Execute(onDragFinished);
}

void UIScrollView::Update() {
    if (dragging_) {
        // A finger that rests counts as moving by nothing, so a pause before letting go
        // leaves no fling behind.
        if (!movedThisFrame_) velocity_ = velocity_ * 0.5f;
        movedThisFrame_ = false;
        return;
    }
    float dt = engine::Time::UnscaledDeltaTime();
    if (dt <= 0) return;
    engine::Transform& t = transform();
    if (springing_) {
        Vector3 pos = t.LocalPosition();
        Vector3 diff = springTarget_ - pos;
        // The exponential approach never quite arrives, so the last half unit is jumped.
        if (diff.Magnitude() < 0.5f) {
            MoveRelative(diff);
            springing_ = false;
        } else {
            // Frame-rate independent: strength 8 at 1/60 s covers about 12% of the remaining
            // distance.
            MoveRelative(diff * (1.0f - std::exp(-springStrength_ * dt)));
        }
        return;
    }
    if (momentum_.Magnitude() > 1.0f) {
        MoveRelative(momentum_ * dt);
        momentum_ = momentum_ * std::exp(-damping_ * dt);
    } else {
        momentum_ = {};
    }
    auto* centre = gameObject().GetComponentInChildren<UICenterOnChild>();
    // Also checked without a fling, so content that shrinks is brought back. Skipped while
    // centring is enabled, as both would steer the same position.
    if (restrict_ && !(centre && centre->Enabled())) {
        Vector3 off = ConstrainOffset();
        if (off.SqrMagnitude() > 0.01f) {
            momentum_ = {};
            SpringTo(t.LocalPosition() + off, 13);
        }
    }
}

}  // namespace ui
