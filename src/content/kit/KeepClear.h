#pragma once
#include <functional>

#include "engine/Behaviour.h"
#include "ui/UIWidget.h"

// Keeps a floating label (placed anew every frame by whatever it follows) out of another
// widget's rectangle: where they would overlap it moves down, to just under the other, so that
// both stay readable. The "EDGE!" over the character and the combo count, say.
namespace content::kit {

class KeepClear : public engine::Behaviour {
public:
    // The widget to keep clear of, looked up each frame (it may come and go); null: nothing.
    std::function<ui::UIWidget*()> other;
    // Gap left between the two, in reference pixels.
    float gap = 6;

    void LateUpdate() override;
};

}  // namespace content::kit
