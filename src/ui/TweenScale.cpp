/*
 * Gives the tween its start scale and writes each mixed scale back to the transform.
 */
#include "ui/TweenScale.h"

#include "ui/UIWidget.h"

namespace ui {

engine::Vector3 TweenScale::Value() const {
    return transform().LocalScale();
}

void TweenScale::SetValue(engine::Vector3 v) {
    transform().SetLocalScale(v);
}

}  // namespace ui
