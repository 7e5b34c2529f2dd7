/*
 * Keeps the enabled flag and the OnEnable/OnDisable hooks in step, and passes coroutine calls on
 * to the World with this behaviour as owner.
 */
#include "engine/Behaviour.h"

#include "engine/GameObject.h"
#include "engine/World.h"

namespace engine {

Behaviour::Behaviour() = default;

Behaviour::~Behaviour() { World::Get().UnregisterBehaviour(*this); }

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    GameObject* go = GetGameObject();
    // On an inactive or not yet awake object only the flag changes, and no hook runs here.
    if (!go || !go->ActiveInHierarchy() || !awakeCalled_) return;
    if (enabled && !enableCalled_) {
        // Set before the hook runs, so a SetEnabled(false) made inside OnEnable still gets its
        // OnDisable.
        enableCalled_ = true;
        World::Get().QueueStart(*this);
        OnEnable();
    } else if (!enabled && enableCalled_) {
        enableCalled_ = false;
        OnDisable();
    }
}

bool Behaviour::IsActiveAndEnabled() const {
    GameObject* go = GetGameObject();
    return enabled_ && go && go->ActiveInHierarchy();
}

CoroutineHandle Behaviour::StartCoroutine(Coroutine routine) {
    return World::Get().StartCoroutine(*this, std::move(routine));
}

void Behaviour::StopCoroutine(CoroutineHandle handle) { World::Get().StopCoroutine(handle); }

void Behaviour::StopAllCoroutines() { World::Get().StopCoroutines(*this); }

}  // namespace engine
