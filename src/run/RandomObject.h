#pragma once
#include "engine/Behaviour.h"

// Base of the collectibles that sit on blocks: they spin, and a pickup hides them.
class RandomObject : public engine::Behaviour {
public:
    void Update() override;
    virtual void DoIntersectReaction();
    void RemoveFromOwner();

protected:
    void Spin();
};

class CoinObject : public RandomObject {
public:
    void DoIntersectReaction() override;
};

class MacaronObject : public RandomObject {
public:
    void DoIntersectReaction() override;
};

// A fire item does not spin; taking it pushes the fire ball.
class FireItemObject : public RandomObject {
public:
    void Update() override {}
    void DoIntersectReaction() override;
};

class ThornObject : public RandomObject {
public:
    void Update() override {}
    void DoIntersectReaction() override {}
};

// Marks the holder of the run's collectibles; no behaviour.
class RandomObjectManager : public engine::Behaviour {};
