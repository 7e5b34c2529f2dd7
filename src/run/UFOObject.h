#pragma once
#include "engine/Behaviour.h"
#include "engine/Bounds.h"

// The flying saucer that carries the character in at each start.
class UFOObject : public engine::Behaviour {
public:
    float fSpeed = -1.0f;
    bool IsPrepare = false;
    bool IsMove = false;

    void Start() override;
    void Update() override;
    // The saucer's collider size centred on its position.
    engine::Bounds GetBox() const;
    bool IsIntersect(const engine::Bounds& inputBounds) const;
};
