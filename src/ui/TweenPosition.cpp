/*
 * Gives the tween its start position and writes each mixed position back to the transform.
 */
#include "ui/TweenPosition.h"

#include "ui/UIWidget.h"

namespace ui {

engine::Vector3 TweenPosition::Value() const {
    return transform().LocalPosition();
}

void TweenPosition::SetValue(engine::Vector3 v) {
    transform().SetLocalPosition(v);
}

}  // namespace ui
