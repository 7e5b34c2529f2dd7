#pragma once
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/SingleInstance.h"
#include "engine/Transform.h"
#include "runtime/CWait.h"
#include "runtime/CoroutineClass.h"

namespace Vesk {

// Shakes camera pivots along an axis, or pulses the cameras' orthographic size, for a time with
// a decaying amplitude, as a task of the scheduler. One per scene, reached through Instance().
// A request not longer than what is left of the running effect is ignored.
//
//   if (auto* s = Vesk::scCameraShaker::Instance()) s->ShakeVertical(0.12f, 0.3f, 0.1f);
class scCameraShaker : public engine::Behaviour {
public:
    static constexpr float CameraShakeBasicPeriod = 0.1f;
    static constexpr float CameraShakeBasicAmplitude = 0.1f;
    static constexpr float CameraShakeBasicTime = 0.3f;

    // The shaker of the current scene (null when it has none).
    static scCameraShaker* Instance() { return engine::SingleInstance<scCameraShaker>::Get(); }

    CoroutineClassPtr shaker;
    // Moved by a shake; each rests at local position zero and may carry a camera.
    std::vector<engine::Ref<engine::Transform>> target_pivot;
    // Per pivot, taken at creation: its camera's orthographic size, 0 without a camera.
    std::vector<float> CameraOriginalOrthographicSize;
    float lefttime = 0;

    CoroutineClassPtr ShakeVertical(float BeginAmplitude, float time, float period);
    CoroutineClassPtr ShakeHorizontal(float BeginAmplitude, float time, float period);
    CoroutineClassPtr Shake(engine::Vector2 axis, float BeginAmplitude, float time, float period);
    // Pulses every pivot camera's orthographic size around 1.
    CoroutineClassPtr Scale(float MaximumScaleAdder, float time, float period);
    // Ends the running effect: pivots back at local zero, cameras at their recorded size.
    void Stop();

    void Awake() override;
    void OnDestroy() override;

private:
    // Whether a request of this length replaces the running effect (after stopping it).
    bool TakesOver(float time);
    // One step of a running effect's timer: false (after Stop) once its time is up, or when
    // the shaker is gone.
    static bool Advance(const engine::Ref<scCameraShaker>& self, CWait& timer);
    static Routine ShakeTask(engine::Ref<scCameraShaker> self, engine::Vector2 axis,
                             float BeginAmplitude, float time, float period);
    static Routine ScaleTask(engine::Ref<scCameraShaker> self, float MaximumScaleAdder, float time,
                             float period);
};

}  // namespace Vesk
