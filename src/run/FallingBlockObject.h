#pragma once
#include "engine/Behaviour.h"

// Added to a block at spawn time: once stood on it jitters for 0.2 s, then sinks at a speed set
// by the level it was spawned at.
class FallingBlockObject : public engine::Behaviour {
public:
    int GameLevel = 0;
    float amount = 0.05f;
    float AddX = 0;
    float AddY = 0;

    bool IsFalling() const { return isFalling; }
    void SetIsFalling(bool value);
    bool IsShake() const { return isShake; }

    void Update() override;
    void LateUpdate() override;
    void RemoveFromOwner();

private:
    engine::Coroutine Shake();
    bool isFalling = false;
    bool isShake = false;
};
