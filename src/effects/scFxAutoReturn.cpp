/*
 * Counts the object's age in unscaled time, so a changed time scale does not stretch the wait, and
 * hands the object back when its lifetime or its particles end.
 */
#include "effects/scFxAutoReturn.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "runtime/scObjectPool.h"

void scFxAutoReturn::Update() {
    age_ += engine::Time::UnscaledDeltaTime();
    bool done = false;
    if (Lifetime > 0) {
        done = age_ >= Lifetime;
    } else if (age_ > 0) {
        if (systems_.empty()) {
            for (auto* p : gameObject().GetComponentsInChildren<engine::ParticleSystem>(false))
                systems_.emplace_back(p);
        }
        done = true;
        // A destroyed system counts as finished, and an object with no systems is done at once.
        for (const auto& p : systems_) done = done && !(p && p->IsAlive());
    }
    if (done) Vesk::scObjectPool::Instance()->DestroyPooled(&gameObject());
}
