/*
 * Press and drag both turn the pointer's world position into a value through ValueAt; a release
 * changes nothing.
 */
#include "ui/UISlider.h"

namespace ui {

void UISlider::OnPress(bool pressed, const UIPointer& pointer) {
    if (pressed) SetValue(ValueAt(pointer.world));
}

void UISlider::OnDrag(const UIPointer& pointer) {
    SetValue(ValueAt(pointer.world));
}

}  // namespace ui
