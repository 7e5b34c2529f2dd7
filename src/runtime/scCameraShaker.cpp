/*
 * Runs timed camera effects as coroutines, either swinging the pivots along an axis or pulsing the
 * orthographic size of their cameras. One effect runs at a time: lefttime holds what remains of
 * it, and a new request replaces it only by lasting longer. Each task calls Advance before every
 * step, which updates lefttime and, at expiry, calls Stop to restore the pivots and sizes. Awake
 * has to record the sizes before Stop can restore them.
 */
#include "runtime/scCameraShaker.h"

#include <cmath>
#include <numbers>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "runtime/CWait.h"
#include "runtime/scCoroutine.h"

namespace Vesk {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;

engine::Camera* CameraOf(const engine::Ref<engine::Transform>& pivot) {
    engine::Transform* t = pivot.Get();
    return t ? t->gameObject().GetComponent<engine::Camera>() : nullptr;
}
}  // namespace

void scCameraShaker::Awake() {
    engine::SingleInstance<scCameraShaker>::Publish(this);
    CameraOriginalOrthographicSize.clear();
    for (const auto& pivot : target_pivot) {
        engine::Camera* camera = CameraOf(pivot);
        // A pivot without a camera still gets an entry, 0, so that indexes here and in
        // target_pivot stay paired. Stop reads 0 as nothing to restore.
        CameraOriginalOrthographicSize.push_back(camera ? camera->OrthographicSize() : 0.0f);
    }
}

// A running task is not stopped here; it ends at its next Advance, once self yields null.
void scCameraShaker::OnDestroy() {
    engine::SingleInstance<scCameraShaker>::Withdraw(this);
}

// With 0.4 left, a request for 0.3 is refused and one for 0.5 stops the current effect first.
// After Stop lefttime is 0, so a time of 0 or less starts nothing.
bool scCameraShaker::TakesOver(float time) {
    if (time <= lefttime) return false;
    Stop();
    return true;
}

CoroutineClassPtr scCameraShaker::ShakeVertical(float BeginAmplitude, float time, float period) {
    return Shake({0, 1}, BeginAmplitude, time, period);
}

CoroutineClassPtr scCameraShaker::ShakeHorizontal(float BeginAmplitude, float time, float period) {
    return Shake({1, 0}, BeginAmplitude, time, period);
}

CoroutineClassPtr scCameraShaker::Shake(engine::Vector2 axis, float BeginAmplitude, float time,
                                        float period) {
    // A refused caller gets the handle of the earlier effect, which may be null if none was ever
    // started.
    if (!TakesOver(time)) return shaker;
    shaker = scCoroutine::Instance()->Begin(
        ShakeTask(engine::Ref<scCameraShaker>(this), axis, BeginAmplitude, time, period), 0);
    return shaker;
}

CoroutineClassPtr scCameraShaker::Scale(float MaximumScaleAdder, float time, float period) {
    if (!TakesOver(time)) return shaker;
    shaker = scCoroutine::Instance()->Begin(
        ScaleTask(engine::Ref<scCameraShaker>(this), MaximumScaleAdder, time, period), 0);
    return shaker;
}

void scCameraShaker::Stop() {
    if (shaker) shaker->Stop();  // finish callbacks run; a finished task ignores it
    for (size_t i = 0; i < target_pivot.size(); ++i) {
        engine::Transform* t = target_pivot[i].Get();
        if (!t) continue;
        // Rest is the local origin, so a pivot must not carry a local offset of its own; a parent
        // should hold it.
        t->SetLocalPosition({0, 0, 0});
        engine::Camera* camera = CameraOf(target_pivot[i]);
        // Pivots added after Awake have no recorded size. They are moved back, but their cameras
        // are left alone.
        const float size =
            i < CameraOriginalOrthographicSize.size() ? CameraOriginalOrthographicSize[i] : 0.0f;
        if (camera && size != 0) camera->SetOrthographicSize(size);
    }
    lefttime = 0;
}

// The self check comes first because the shaker can disappear while a task is suspended. At expiry
// the restore happens before false ends the caller's loop.
bool scCameraShaker::Advance(const engine::Ref<scCameraShaker>& self, CWait& timer) {
    scCameraShaker* s = self.Get();
    if (!s) return false;
    if (timer.IsExpired()) {
        s->Stop();
        return false;
    }
    s->lefttime = timer.Left();
    return true;
}

Routine scCameraShaker::ShakeTask(engine::Ref<scCameraShaker> self, engine::Vector2 axis,
                                  float BeginAmplitude, float time, float period) {
    CWait timer(time);
    timer.IgnorePause = true;
    std::vector<engine::Ref<engine::Transform>> pivots;
    // A copy, so later changes to the list do not alter which pivots this shake moves. Stop,
    // however, resets those in the live list.
    if (scCameraShaker* s = self.Get()) pivots = s->target_pivot;
    // Unit length makes BeginAmplitude alone set the strength: (3, 4) becomes (0.6, 0.8). A
    // near-zero axis is left as it is to avoid dividing by zero.
    if (const float m = axis.Magnitude(); m > 1e-6f) axis = axis / m;
    while (Advance(self, timer)) {
        const float e = timer.FlowedRatio();
        const float left = timer.LeftRatio();  // not capped: slightly negative on the last step
        // A sine with one full cycle per period, fading linearly. For time 1, period 0.5 and
        // amplitude 2, at e = 0.125 the sine is 1 and the wave is 2 * 0.875 = 1.75. The period
        // must not be zero.
        const float wave = std::sin(time * e * 2 * kPi / period) * BeginAmplitude * left;
        const engine::Vector2 offset = axis * wave;
        // Offsets add up from step to step; Stop puts the pivots back at rest.
        for (const auto& pivot : pivots) {
            if (engine::Transform* t = pivot.Get()) {
                engine::Vector3 p = t->Position();
                t->SetPosition({p.x + offset.x, p.y + offset.y, p.z});
            }
        }
        co_yield nullptr;
    }
}

Routine scCameraShaker::ScaleTask(engine::Ref<scCameraShaker> self, float MaximumScaleAdder,
                                  float time, float period) {
    CWait timer(time);
    while (Advance(self, timer)) {
        // Not null here: Advance has just checked it, and the task does not suspend in between.
        scCameraShaker* s = self.Get();
        const float e = timer.FlowedRatio();
        // The strength starts at the full MaximumScaleAdder and falls along a quarter sine to 0.
        // The pulse below makes half a swing per period, so sizes above and below 1 alternate. For
        // an adder of 0.2, time 1 and period 0.5, at e = 0.25 the size is about 1.185.
        const float a = MaximumScaleAdder * std::sin(timer.LeftRatio() * kPi / 2);
        // Around the constant 1: meant for cameras of size 1 (the UI camera).
        const float size = a * std::sin(e * (time / period) * kPi) + 1;
        for (const auto& pivot : s->target_pivot) {
            if (engine::Camera* camera = CameraOf(pivot)) camera->SetOrthographicSize(size);
        }
        co_yield nullptr;
    }
}

}  // namespace Vesk
