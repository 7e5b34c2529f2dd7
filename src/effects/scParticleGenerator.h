#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "runtime/CoroutineClass.h"

// Emits bursts of 2D particles (pooled copies of templates) around its own position, at a
// fixed term, with random offsets, velocities (scVelocity) and accelerations, and finishes
// after a total count: it then switches itself off or goes back to the object pool. Runs as a
// task of the scheduler while switched on; nothing is made while the effects are off.
class scParticleGenerator : public engine::Behaviour {
public:
    std::string GeneratingPrefab;
    std::vector<std::string> GeneratingPrefabOthers;
    std::function<void(engine::GameObject*)> WhenEachParticleGenerated;
    engine::Vector2 MinVelo, MaxVelo;
    engine::Vector2 MinAccel, MaxAccel;
    engine::Vector2 ParticleScale{1, 1};
    int MinNumberOfParticlesOneTime = 1;
    int MaxNumberOfParticlesOneTime = 1;  // inclusive
    float GenerateMinRadius = 100;
    float GenerateMaxRadius = 50;
    float ParticleGenerateTerm = 0.1f;
    int ParticleGenerateMaxCount = 0;  // 0 or less: never finishes
    int CurrentGenerated = 0;
    engine::Ref<engine::Transform> ParentIfNullEffectfront;
    bool BasicParentIsUpperUI = false;
    bool DisableComponentInsteadOfDestroy = false;
    bool ParticleMovesOnlyOuter = false;
    bool ParticleUpToFirstSpeed = false;
    float BeginDelay = 0;
    Vesk::CoroutineClassPtr cc;

    // Count back to 0 and a fresh generation task.
    void Reset();

    void OnEnable() override;
    void OnDisable() override;

private:
    void StartTask();
    void StopTask();
    static Vesk::Routine Generate(engine::Ref<scParticleGenerator> self);
    // One burst; false once the maximum count has been reached.
    bool Burst(engine::Transform* parent);
};
