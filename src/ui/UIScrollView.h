#pragma once
#include <vector>

#include "engine/Math.h"
#include "ui/EventDelegate.h"
#include "ui/UIEventReceiver.h"
#include "ui/UIGeometry.h"

namespace ui {

class UIPanel;

// Drags the content of a clipping panel (on the same object). Drags anywhere on widgets in
// its subtree move it; released, it glides on with momentum that dies away, then springs
// back inside its bounds. With a UICenterOnChild below it, a release hands over to the
// centring instead.
class UIScrollView : public UIEventReceiver {
public:
    enum class Movement { Horizontal, Vertical, Unrestricted };

    std::vector<EventDelegate> onDragFinished;

    Movement GetMovement() const { return movement_; }
    void SetMovement(Movement m) { movement_ = m; }
    // Per second: momentum falls by exp(-damping * t). Larger stops sooner.
    float MomentumDamping() const { return damping_; }
    void SetMomentumDamping(float d) { damping_ = d > 0.1f ? d : 0.1f; }
    bool RestrictWithinPanel() const { return restrict_; }
    void SetRestrictWithinPanel(bool b) { restrict_ = b; }

    UIPanel* Panel() const;
    // Moves the content by a delta in the panel's parent units (the clip region stays put).
    void MoveRelative(engine::Vector3 delta);
    // Glides the panel to a local position (centre-on-child, code).
    void SpringTo(engine::Vector3 localPosition, float strength = 8);
    bool IsSpringing() const { return springing_; }
    bool IsDragging() const { return dragging_; }
    // Speed at release, in the panel's parent units per second.
    engine::Vector3 Velocity() const { return velocity_; }
    engine::Vector3 CurrentMomentum() const { return momentum_; }
    // Distance the content would still travel on the given momentum.
    engine::Vector3 ProjectedTravel(engine::Vector3 momentum) const { return momentum / damping_; }
    // Content bounds in panel-local units (widgets under the panel).
    UIRect ContentBounds() const;
    // Offset that brings the content back inside the clip region (zero when it is inside).
    engine::Vector3 ConstrainOffset() const;
    void RestrictWithinBounds(bool instant);
    // How far the content is pulled past its start edge (the top of a vertical list, the left
    // of a horizontal one), in the panel's parent units; 0 while it is within. A list asks it
    // when a drag ends to tell a "pull down to refresh" from a scroll.
    float PullDistance() const;

    bool WantsDrag() const override { return true; }
    void OnPress(bool pressed, const UIPointer& pointer) override;
    void OnDragStart(const UIPointer& pointer) override;
    void OnDrag(const UIPointer& pointer) override;
    void OnDragEnd(const UIPointer& pointer) override;
    void Update() override;

private:
    engine::Vector3 Restrict(engine::Vector3 v) const;

    Movement movement_ = Movement::Horizontal;
    float damping_ = 6;
    bool restrict_ = true;
    bool dragging_ = false;
    bool springing_ = false;
    float springStrength_ = 8;
    engine::Vector3 springTarget_;
    engine::Vector3 velocity_;
    engine::Vector3 momentum_;
    bool movedThisFrame_ = false;
};

}  // namespace ui
