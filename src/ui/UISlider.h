#pragma once
#include "ui/UIProgressBar.h"

namespace ui {

// A progress bar the finger sets: a press jumps to the touched point, a drag follows it.
class UISlider : public UIProgressBar {
public:
    bool IsInteractable() const override { return UIEventReceiver::IsInteractable(); }
    bool WantsDrag() const override { return true; }
    void OnPress(bool pressed, const UIPointer& pointer) override;
    void OnDrag(const UIPointer& pointer) override;
};

}  // namespace ui
