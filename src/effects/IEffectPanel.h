#pragma once
#include "engine/Transform.h"

// An effect layer of the UI: where effect objects are put.
class IEffectPanel {
public:
    virtual ~IEffectPanel() = default;
    virtual engine::Transform* GetTransform() = 0;
};
