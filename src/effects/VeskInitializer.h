#pragma once
#include "engine/Behaviour.h"
#include "runtime/VExtentionMethods.h"
#include "runtime/scCoroutine.h"

// In the first scene: makes sure the task scheduler exists from then on.
class VeskInitializer : public engine::Behaviour {
public:
    void Awake() override { Vesk::VExtentionMethods::nop(Vesk::scCoroutine::Instance()); }
};
