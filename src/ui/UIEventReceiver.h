#pragma once
#include "engine/Behaviour.h"
#include "engine/Math.h"

namespace ui {

// One finger as the UI camera reports it to widgets. Positions are screen space (reference
// pixels, y down); world is the same point on the UI plane.
struct UIPointer {
    int finger = 0;
    engine::Vector2 position;
    engine::Vector2 delta;          // since the previous report
    engine::Vector2 pressPosition;  // where the press began
    engine::Vector3 world;
    engine::Vector3 lastWorld;
};

// A component that takes touches on its object's widget. The UI camera sends a press to the
// receivers of the topmost touchable object under the finger (or of its nearest ancestor that
// has interactable receivers), drags to the nearest receiver that wants them.
class UIEventReceiver : public engine::Behaviour {
public:
    // Not interactable: presses pass by this receiver as if it were not there.
    virtual bool IsInteractable() const { return IsActiveAndEnabled(); }
    virtual bool WantsDrag() const { return false; }

    virtual void OnPress(bool pressed, const UIPointer& pointer) {
        (void)pressed;
        (void)pointer;
    }
    virtual void OnClick(const UIPointer& pointer) { (void)pointer; }
    virtual void OnHover(bool over) { (void)over; }
    virtual void OnDragStart(const UIPointer& pointer) { (void)pointer; }
    virtual void OnDrag(const UIPointer& pointer) { (void)pointer; }
    virtual void OnDragEnd(const UIPointer& pointer) { (void)pointer; }
};

}  // namespace ui
