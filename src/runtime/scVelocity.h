#pragma once
#include "engine/Math.h"
#include "runtime/scObjectPoolNode.h"

namespace Vesk {

// Drifts its object by a velocity (local units per second) and an acceleration each frame,
// with an optional speed limit; stands still while the scene is paused unless IgnorePause.
// Parking it in the object pool puts it back to its values from creation, at rest.
class scVelocity : public scAbsObjectPoolIgnoreNotBake {
public:
    engine::Vector3 velocity;
    engine::Vector3 accel;
    engine::Vector3 fv, fa;
    float fl = 0;
    bool ig = false;
    float SpeedLimit = 0;  // zero: no limit
    bool IgnorePause = false;

    void ResetTo0() {
        velocity = {};
        accel = {};
    }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace Vesk
