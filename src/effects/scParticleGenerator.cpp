/*
 * Drives a particle emitter as one coroutine, Generate, which waits, calls Burst, then waits again
 * until Burst reports that the count is used up. The enable and disable hooks and Reset start and
 * stop that coroutine through cc, and CurrentGenerated carries the running total from burst to
 * burst. The coroutine can outlive the component, so it holds a Ref and tests it again after its
 * yields.
 */
#include "effects/scParticleGenerator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "data/LoginCache.h"
#include "effects/scEffectPanelFront.h"
#include "effects/scEffectPanelFrontOfUI.h"
#include "engine/Random.h"
#include "runtime/CWait.h"
#include "runtime/VExtentionMethods.h"
#include "runtime/scCoroutine.h"
#include "runtime/scObjectPool.h"
#include "runtime/scVelocity.h"

namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

bool Approximately(float a, float b) {
    // The tolerance is relative above 1 and absolute below it: 1e-6 near zero, about 0.001 around
    // 1000.
    return std::fabs(a - b) < 1e-6f * std::max({1.0f, std::fabs(a), std::fabs(b)});
}

// Draws for looks only: they never shift a gameplay draw.
float U() {
    return engine::EffectRandom::Value();
}

}  // namespace

void scParticleGenerator::OnEnable() {
    // A task that has run to its end still leaves cc set; only StopTask clears it and lets this
    // start another.
    if (!cc) StartTask();
}

void scParticleGenerator::OnDisable() {
    // Zeroed so that the next enable emits a full quota again.
    CurrentGenerated = 0;
    StopTask();
}

void scParticleGenerator::Reset() {
    CurrentGenerated = 0;
    StopTask();
    StartTask();
}

void scParticleGenerator::StartTask() {
    cc = Vesk::scCoroutine::Instance()->Begin(Generate(engine::Ref<scParticleGenerator>(this)));
}

void scParticleGenerator::StopTask() {
    if (cc) cc->Stop();
    cc.reset();
}

bool scParticleGenerator::Burst(engine::Transform* parent) {
    const int n =
        engine::EffectRandom::Range(MinNumberOfParticlesOneTime, MaxNumberOfParticlesOneTime + 1);
    // Ranges may run backwards: radii of 100 and 50 give a range of -50, and a draw of 0.5 yields
    // 75.
    const engine::Vector2 veloRange = MaxVelo - MinVelo;
    const engine::Vector2 accelRange = MaxAccel - MinAccel;
    const float radiusRange = GenerateMaxRadius - GenerateMinRadius;
    const engine::Vector3 origin = transform().Position();
    Vesk::scObjectPool* pool = Vesk::scObjectPool::Instance();
    for (int i = 0; i < n; ++i) {
        if (GeneratingPrefabOthers.empty()) return true;  // nothing to make (set the templates)
        // Templates are taken in turn, starting over with each burst: three templates and five
        // particles give 0, 1, 2, 0, 1.
        const std::string& path = GeneratingPrefabOthers[size_t(i) % GeneratingPrefabOthers.size()];
        engine::GameObject* copy =
            pool->CreatedPooled(parent ? &parent->gameObject() : nullptr, path);
        if (copy) {
            // Runs before the scale, position and velocity are set, so changes the callback makes
            // to those are overwritten below.
            if (WhenEachParticleGenerated) WhenEachParticleGenerated(copy);
            engine::Transform& t = copy->transform();
            t.SetLocalScale({ParticleScale.x, ParticleScale.y, 0});
            const float u1 = U(), u2 = U(), u3 = U(), u4 = U();
            // Each axis draws its own radius and angle, so particles scatter over an area, even
            // near the centre, rather than on a ring.
            const engine::Vector3 offset{
                (GenerateMinRadius + u1 * radiusRange) * std::cos(kTwoPi * u2),
                (GenerateMinRadius + u3 * radiusRange) * std::sin(kTwoPi * u4), 0};
            const engine::Vector3 p = t.Position();
            // Centres the copy on the emitter in world space but keeps its own z; the offset is
            // then added in the parent's local units.
            t.SetPosition({origin.x, origin.y, p.z});
            t.SetLocalPosition(t.LocalPosition() + offset);
            Vesk::VExtentionMethods::ResetAllTweensAndPlay(copy);
            if (auto* v = copy->GetComponent<Vesk::scVelocity>()) {
                const float u5 = U(), u6 = U();
                v->velocity = {MinVelo.x + veloRange.x * u5, MinVelo.y + veloRange.y * u6, 0};
                const float u7 = U(), u8 = U();
                v->accel = {MinAccel.x + accelRange.x * u7, MinAccel.y + accelRange.y * u8, 0};
                v->IgnorePause = true;
                // Keeps the drawn speed but points it away from the emitter: velocity (3, 4) at
                // offset (0, 2) becomes (0, 5). With no offset to give a direction, it goes
                // straight up.
                if (ParticleMovesOnlyOuter) {
                    engine::Vector3 out = t.Position() - origin;
                    out.z = 0;
                    const float speed = v->velocity.Magnitude();
                    const float m = out.Magnitude();
                    v->velocity = m > 1e-6f ? out * (speed / m) : engine::Vector3{0, speed, 0};
                }
                if (ParticleUpToFirstSpeed && v->velocity.Magnitude() > 1e-6f) {
                    // Angle from +y, counter-clockwise: upward is 0, rightward is -90. Computed
                    // after the outward redirect so that it matches the final direction.
                    const float angle = std::atan2(-v->velocity.x, v->velocity.y);
                    t.SetEulerAngles({0, 0, angle * 180 / std::numbers::pi_v<float>});
                }
            }
        }
        // Counts even when the pool returned no copy. With a maximum of 10 and 8 made, a burst of
        // 5 stops after 2.
        ++CurrentGenerated;
        if (CurrentGenerated >= ParticleGenerateMaxCount) break;
    }
    return !(ParticleGenerateMaxCount >= 1 && CurrentGenerated >= ParticleGenerateMaxCount);
}

Vesk::Routine scParticleGenerator::Generate(engine::Ref<scParticleGenerator> self) {
    co_yield nullptr;
    if (!self || LoginCache::Instance().EffectOff()) co_return;
    {
        scParticleGenerator* g = self.Get();
        // Added only if absent, so restarting the task doesn't list the template twice.
        if (!g->GeneratingPrefab.empty() &&
            std::find(g->GeneratingPrefabOthers.begin(), g->GeneratingPrefabOthers.end(),
                      g->GeneratingPrefab) == g->GeneratingPrefabOthers.end())
            g->GeneratingPrefabOthers.push_back(g->GeneratingPrefab);
    }
    Vesk::CWait term;
    term.IgnorePause = true;
    if (!Approximately(self->BeginDelay, 0)) {
        co_yield Vesk::CWait::ForSeconds_IgnorePause(self->BeginDelay);
        if (!self) co_return;
    }
    engine::Transform* parent = self->ParentIfNullEffectfront.Get();
    if (!parent) {
        IEffectPanel* panel = nullptr;
        if (self->BasicParentIsUpperUI) {
            panel = scEffectPanelFrontOfUI::Instance();
        } else {
            panel = scEffectPanelFront::Instance();
        }
        parent = panel ? panel->GetTransform() : nullptr;
    }
    // The parent is chosen once; if it is destroyed later, the Ref yields null and Burst asks the
    // pool for copies without a parent.
    engine::Ref<engine::Transform> parentRef(parent);
    if (!self->Enabled()) co_yield nullptr;
    for (;;) {
        if (!self) co_return;
        const bool more = self->Burst(parentRef.Get());
        if (!more) {
            co_yield nullptr;
            scParticleGenerator* g = self.Get();
            if (!g) co_return;
            if (g->DisableComponentInsteadOfDestroy) {
                g->SetEnabled(false);
            } else {
                Vesk::scObjectPool::Instance()->DestroyPooled(&g->gameObject());
            }
            co_return;
        }
        if (Approximately(self->ParticleGenerateTerm, 0)) {
            co_yield nullptr;
            co_yield nullptr;
        } else {
            term.Reset(self->ParticleGenerateTerm);
            bool up = term.IsExpired();
            while (!up) {
                co_yield nullptr;
                if (!self) co_return;
                up = term.IsExpired();
            }
            co_yield nullptr;
        }
        if (!self) co_return;
        if (!self->Enabled()) co_yield nullptr;
    }
}
