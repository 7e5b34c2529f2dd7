/*
 * Slides the saucer along x while IsMove is set and the run is not paused, and tests its box
 * against another.
 */
#include "run/UFOObject.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/physics/BoxCollider.h"
#include "run/Player.h"

void UFOObject::Start() {
    IsPrepare = true;
}

void UFOObject::Update() {
    if (!IsMove || Player::IsRunPaused()) return;
    auto p = transform().Position();
    // fSpeed is units per second: at the default -1, half a second moves it 0.5 towards negative
    // x.
    p.x += engine::Time::DeltaTime() * fSpeed;
    transform().SetPosition(p);
}

engine::Bounds UFOObject::GetBox() const {
    auto* collider = gameObject().GetComponentInChildren<engine::BoxCollider>(true);
    // Without a collider the box shrinks to a point at the position.
    engine::Vector3 size = collider ? collider->GetBounds().size : engine::Vector3::Zero();
    return engine::Bounds(transform().Position(), size);
}

bool UFOObject::IsIntersect(const engine::Bounds& inputBounds) const {
    if (GetBox().Intersects(inputBounds)) return true;
    engine::LogDebug("333333333333333");
    return false;
}
