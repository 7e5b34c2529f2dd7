/*
 * Reads and writes the widget's colour; without a widget it reads white and a write does nothing.
 */
#include "ui/TweenColor.h"

#include "ui/UIWidget.h"

namespace ui {

engine::Color TweenColor::Value() const {
    if (auto* w = GetComponent<UIWidget>()) return w->GetColor();
    return engine::Color::White();
}

void TweenColor::SetValue(engine::Color v) {
    if (auto* w = GetComponent<UIWidget>()) w->SetColor(v);
}

}  // namespace ui
