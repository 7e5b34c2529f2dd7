/*
 * Each frame moves the object with the velocity it entered with, then adds the acceleration and
 * caps the resulting speed.
 */
#include "runtime/scVelocity.h"

#include "engine/Time.h"
#include "engine/Transform.h"
#include "runtime/scPause.h"

namespace Vesk {

void scVelocity::Awake() {
    fv = velocity;
    fa = accel;
    fl = SpeedLimit;
    ig = IgnorePause;
}

void scVelocity::Update() {
    if (!IgnorePause && !scPause::IsPlaying()) return;
    const float dt = engine::Time::DeltaTime();
    transform().SetLocalPosition(transform().LocalPosition() + velocity * dt);
    velocity += accel * dt;
    // The cap keeps the direction: velocity (3, 4, 0) with a limit of 2.5 becomes (1.5, 2, 0).
    if (!engine::Mathf::Approximately(SpeedLimit, 0) && velocity.Magnitude() > SpeedLimit) {
        velocity = velocity.Normalized() * SpeedLimit;
    }
}

void scVelocity::OnDestroy() {
    IgnorePause = ig;
    SpeedLimit = fl;
    ResetTo0();
}

}  // namespace Vesk
