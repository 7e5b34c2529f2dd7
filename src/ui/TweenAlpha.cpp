/*
 * Reads and writes the alpha with the widget taking precedence over the panel; with neither, it
 * reads 1 and a write does nothing.
 */
#include "ui/TweenAlpha.h"

#include "ui/UIPanel.h"
#include "ui/UIWidget.h"

namespace ui {

float TweenAlpha::Value() const {
    if (auto* w = GetComponent<UIWidget>()) return w->Alpha();
    if (auto* p = GetComponent<UIPanel>()) return p->Alpha();
    return 1;
}

void TweenAlpha::SetValue(float a) {
    if (auto* w = GetComponent<UIWidget>()) {
        w->SetAlpha(a);
    } else if (auto* p = GetComponent<UIPanel>()) {
        p->SetAlpha(a);
    }
}

}  // namespace ui
