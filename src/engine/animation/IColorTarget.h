#pragma once
#include "engine/Color.h"

namespace engine {

// Implemented by anything whose colour an animation may drive (sprites, quads, labels, UI
// widgets). Colour and alpha tracks find the first component of the target object that
// implements it. The colour is the component's own tint, alpha included.
class IColorTarget {
public:
    virtual ~IColorTarget() = default;
    virtual Color GetAnimatedColor() const = 0;
    virtual void SetAnimatedColor(Color color) = 0;
};

}  // namespace engine
