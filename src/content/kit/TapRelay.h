#pragma once
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "ui/UIEventReceiver.h"

// Makes a picture take the taps of a button beside it: a tap on the picture clicks the button
// (while that button is shown and pressable). A present box reacts to a tap on the box, not
// only on the label under it.
namespace content::kit {

class TapRelay : public ui::UIEventReceiver {
public:
    engine::Ref<engine::GameObject> target;  // the button

    bool IsInteractable() const override;
    void OnPress(bool pressed, const ui::UIPointer& pointer) override;
    void OnClick(const ui::UIPointer& pointer) override;
};

// Relays taps on area to button; returns the relay.
TapRelay* RelayTaps(engine::GameObject* area, engine::GameObject* button);

}  // namespace content::kit
