#include "effects/scFxAutoReturn.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "runtime/scObjectPool.h"

void scFxAutoReturn::Update() {
    age_ += engine::Time::UnscaledDeltaTime();
    bool done = false;
    if (Lifetime > 0) {
        done = age_ >= Lifetime;
    } else if (age_ > 0) {
        done = true;
        for (auto* p : gameObject().GetComponentsInChildren<engine::ParticleSystem>(false))
            done = done && !p->IsAlive();
    }
    if (done) Vesk::scObjectPool::Instance()->DestroyPooled(&gameObject());
}
