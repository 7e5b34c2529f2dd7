/*
 * Moves transforms toward a target over time by sampling a curve each frame. A request becomes a
 * Mover in ReservedMoveSet, and LateUpdate first steps the active moves in TotalMoveset, then
 * promotes queued ones whose body is free or which replace the current move. Fixed destinations
 * are represented by pooled marker objects, so Mover::Step can treat a point and a live target
 * alike. Finish callbacks run in the middle of this work and may request or stop moves, which is
 * why the loops use copies and repeat their lookups.
 */
#include "runtime/scMover.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/GetOrInstantiate.h"
#include "engine/World.h"
#include "runtime/LiveRef.h"
#include "runtime/scPause.h"

namespace Vesk {

scMover* scMover::Instance() {
    return engine::GetOrInstantiate<scMover>({.name = "Mover", .keepAcrossScenes = true});
}

void scMover::Awake() {
    gameObjectPool = engine::Ref<engine::Transform>(&transform());
}

engine::GameObject* scMover::TakeMarker(engine::Transform* parent, engine::Vector3 localPosition) {
    engine::GameObject* marker = nullptr;
    // Pooled references whose object is gone are discarded on the way, so the loop ends with a
    // live marker or an empty pool.
    while (!targetObjectPool.empty() && !marker) {
        marker = targetObjectPool.back().Get();
        targetObjectPool.pop_back();
    }
    if (!marker) marker = engine::GameObject::Create(objprefix);
    targetObjectUsing.emplace_back(marker);
    marker->transform().SetParent(parent, false);
    marker->transform().SetLocalPosition(localPosition);
    return marker;
}

bool scMover::IsMarkerInUse(const engine::GameObject* marker) const {
    if (!marker) return false;
    const engine::InstanceId id = marker->GetInstanceID();
    return std::any_of(targetObjectUsing.begin(), targetObjectUsing.end(),
                       [id](auto& r) { return r.Id() == id; });
}

// Expects a live marker. Reparenting it under the mover takes the marker of a local move out of
// the body's hierarchy.
void scMover::ReleaseMarker(engine::GameObject* marker) {
    const engine::InstanceId id = marker->GetInstanceID();
    std::erase_if(targetObjectUsing, [id](auto& r) { return r.Id() == id; });
    targetObjectPool.emplace_back(marker);
    marker->transform().SetParent(&transform(), true);
}

scMover::MoverPtr scMover::Make(engine::Transform* moveObject, engine::Transform* target,
                                float time, int curve, bool surpress, Space space) {
    auto m = std::make_shared<Mover>();
    m->curve_0normal_1sin_2oneminuscos_3sin0toquaterpi = curve;
    m->Body = engine::Ref<engine::Transform>(moveObject);
    m->Target = engine::Ref<engine::Transform>(target);
    m->waiter = CWait(time);
    // The start is read when the request is made, not when the move becomes active, and in the
    // same space that Step later writes.
    m->beginpos =
        moveObject ? (space == Space::World ? moveObject->Position() : moveObject->LocalPosition())
                   : engine::Vector3{};
    m->surpressStopPrev = surpress;
    m->manager = engine::Ref<scMover>(this);
    m->w_l = space;
    ReservedMoveSet.push_back(m);
    return m;
}

scMover::MoverPtr scMover::MoveToTarget(engine::Transform* moveObject,
                                        engine::Transform* targetObject, float time, int curve,
                                        bool surpress) {
    // Stop runs before the cancelling, so a request for this body made by the stopped move's
    // finish callback is dropped as well.
    if (surpress) StopAndCancelAllReserved(moveObject);
    return Make(moveObject, targetObject, time, curve, surpress, Space::World);
}

scMover::MoverPtr scMover::MoveToTargetGlobal(engine::Transform* moveObject, engine::Vector3 target,
                                              float time, int curve, bool surpress) {
    if (surpress) StopAndCancelAllReserved(moveObject);
    // The marker is placed while it has no parent, where local coordinates equal world ones, and
    // only then hung under the mover.
    engine::GameObject* marker = TakeMarker(nullptr, target);
    marker->transform().SetParent(&transform(), true);
    return Make(moveObject, &marker->transform(), time, curve, surpress, Space::World);
}

scMover::MoverPtr scMover::MoveToTargetLocal(engine::Transform* moveObject, engine::Vector3 target,
                                             float time, int curve, bool surpress) {
    if (surpress) StopAndCancelAllReserved(moveObject);
    // Sharing the body's parent puts the marker's local position in the same coordinates as the
    // body's.
    engine::GameObject* marker = TakeMarker(moveObject ? moveObject->Parent() : nullptr, target);
    return Make(moveObject, &marker->transform(), time, curve, surpress, Space::Self);
}

scMover::MoverPtr scMover::Find(const engine::Transform* moveObject) const {
    if (!moveObject) return nullptr;
    auto it = TotalMoveset.find(moveObject->GetInstanceID());
    return it == TotalMoveset.end() ? nullptr : it->second;
}

void scMover::Pause(const engine::Transform* moveObject) {
    if (moveObject) TotalMoveset.erase(moveObject->GetInstanceID());
}

void scMover::Stop(const engine::Transform* moveObject) {
    if (!moveObject) return;
    auto it = TotalMoveset.find(moveObject->GetInstanceID());
    if (it == TotalMoveset.end()) return;
    // The entry is removed before the move is stopped, since the finish callback may change the
    // map and invalidate the iterator; this pointer keeps the move alive meanwhile.
    MoverPtr m = it->second;
    TotalMoveset.erase(it);
    m->Stop(false);
}

void scMover::CancelAllReserved(const engine::Transform* moveObject) {
    if (!moveObject) return;
    const engine::InstanceId id = moveObject->GetInstanceID();
    // Queued moves are dropped without Stop, so their finish callbacks do not run.
    std::erase_if(ReservedMoveSet, [id](const MoverPtr& m) { return m->Body.Id() == id; });
}

void scMover::LateUpdate() {
    temp_keylist.clear();
    temp_keylist.reserve(TotalMoveset.size());
    // Keys are copied because a step can run a callback that changes the map; a key removed
    // meanwhile is skipped.
    for (const auto& [key, move] : TotalMoveset) temp_keylist.push_back(key);
    for (engine::InstanceId key : temp_keylist) {
        auto it = TotalMoveset.find(key);
        if (it == TotalMoveset.end()) continue;
        MoverPtr m = it->second;
        m->Step();
        if (m->MoveFinished) {
            auto again = TotalMoveset.find(key);  // a finish callback may have changed the set
            if (again != TotalMoveset.end() && again->second == m) TotalMoveset.erase(again);
        }
    }
    if (ReservedMoveSet.empty()) return;
    // Promotion follows request order. With A and B queued for one free body, A becomes active now
    // and takes its first step next frame; B stays queued until the frame in which A has finished
    // and left the map.
    std::vector<MoverPtr> queued = ReservedMoveSet;
    for (const MoverPtr& m : queued) {
        const engine::InstanceId key = m->Body.Id();
        auto active = TotalMoveset.find(key);
        if (active != TotalMoveset.end() && !m->surpressStopPrev) continue;  // waits for the body
        if (active != TotalMoveset.end()) {
            MoverPtr previous = active->second;
            TotalMoveset.erase(active);
            previous->Stop(false);
        }
        TotalMoveset[key] = m;
        // Searched for afresh, as the callback run by previous->Stop may have changed the queue.
        auto at = std::find(ReservedMoveSet.begin(), ReservedMoveSet.end(), m);
        if (at != ReservedMoveSet.end()) ReservedMoveSet.erase(at);
    }
}

void scMover::Mover::Stop(bool PutToFinish) {
    if (stopcalled) return;
    // Set before the callback, so a callback that stops this same move returns at once instead of
    // running again.
    stopcalled = true;
    if (!MoveFinished && FinishFunc) {
        // The copy lets the callback replace or remove FinishFunc while it runs. At this point
        // NotYet() is still true and the body has not been put on the target.
        Util::DelegateVoid0Param f = FinishFunc;
        f();
    }
    MoveFinished = true;
    engine::Transform* body = detail::Live(Body);
    engine::Transform* target = detail::Live(Target);
    if (PutToFinish && body && target) {
        engine::Vector3 t = target->Position();
        body->SetPosition({t.x, t.y, body->Position().z});
    }
    if (target) {
        scMover* m = manager.Get();
        engine::GameObject* marker = target->GetGameObject();
        // Only markers handed out by TakeMarker go back to the pool; a target supplied by the
        // caller is not in the in-use list and is left alone.
        if (m && m->IsMarkerInUse(marker)) m->ReleaseMarker(marker);
    }
}

void scMover::Mover::Step() {
    if (MoveFinished) return;
    engine::Transform* body = detail::Live(Body);
    engine::Transform* target = detail::Live(Target);
    // A missing or inactive body or target ends the move where it stands, and the finish callback
    // still runs.
    if (!body || !target || !body->GetGameObject()->ActiveSelf() ||
        !target->GetGameObject()->ActiveSelf()) {
        Stop(false);
        return;
    }
    // Tested before the timer is consulted; a move with IgnorePause set carries on through a
    // pause.
    if (!(waiter.IgnorePause || scPause::IsPlaying())) return;
    if (waiter.IsExpired()) {
        Stop(true);
        return;
    }
    float q = waiter.accumtime / waiter.timelimit;
    float r = q < 1.0f ? q : 1.0f;
    constexpr float pi = std::numbers::pi_v<float>;
    float c;
    // The curves run from 0 to 1. At r = 0.5 they give about 0.707 for 1, 0.293 for 2, 0.541 for 3
    // and 0.5 for the default. Curve 3 is divided by the sine of a quarter pi so that it reaches 1
    // at r = 1.
    switch (curve_0normal_1sin_2oneminuscos_3sin0toquaterpi) {
        case 1:
            c = std::sin(r * pi / 2);
            break;
        case 2:
            c = 1 - std::cos(r * pi / 2);
            break;
        case 3:
            c = std::sin(r * pi / 4) / 0.70710677f;
            break;
        default:
            c = r;
    }
    const bool world = w_l == Space::World;
    // The target is read anew at each step, so a moving target is followed.
    engine::Vector3 offset = (world ? target->Position() : target->LocalPosition()) - beginpos;
    // Depth stays at its starting value: from (0, 0, 5) toward (4, 2, 0), the linear curve at half
    // time gives (2, 1, 5).
    offset.z = 0;
    engine::Vector3 p = beginpos + offset * c;
    if (world) {
        body->SetPosition(p);
    } else {
        body->SetLocalPosition(p);
    }
}

namespace scMoverExtensions {
// The remaining time is read once, so stopping the move later does not shorten this wait.
CoroutineClassPtr UntilFinish(const scMover::Mover& mover) {
    return CWait::ForSeconds(mover.waiter.Left());
}
}  // namespace scMoverExtensions

}  // namespace Vesk
