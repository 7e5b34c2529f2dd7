#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/SingleInstance.h"
#include "engine/Transform.h"
#include "runtime/CWait.h"
#include "runtime/Util.h"

namespace Vesk {

// Moves scene objects to a target over a time along one of four curves, one move per object at
// a time; later requests queue behind the current move or (with surpress) replace it.
//
//   auto move = scMover::Instance()->MoveToTargetGlobal(&obj->transform(), {0, 3, 0}, 0.5f, 1,
//   false); move->SetFinishFunction([] { ... }); co_yield scMoverExtensions::UntilFinish(*move); //
//   inside a routine
class scMover : public engine::Behaviour {
public:
    class Mover {
    public:
        static inline int id_generator = 0;

        int unique_id = id_generator++;
        int curve_0normal_1sin_2oneminuscos_3sin0toquaterpi = 0;
        bool MoveFinished = false;
        engine::Ref<engine::Transform> Body;
        engine::Ref<engine::Transform> Target;
        CWait waiter;
        engine::Vector3 beginpos;
        bool surpressStopPrev = false;
        engine::Ref<scMover> manager;
        Space w_l = Space::World;
        Util::DelegateVoid0Param FinishFunc;
        bool stopcalled = false;

        Mover& SetFinishFunction(Util::DelegateVoid0Param callback) {
            FinishFunc = std::move(callback);
            return *this;
        }
        Mover& RemoveFinishFunction() {
            FinishFunc.Clear();
            return *this;
        }
        const Util::DelegateVoid0Param& GetFinishFunction() const { return FinishFunc; }
        bool DontStopIfPaused() const { return waiter.IgnorePause; }
        void SetDontStopIfPaused(bool b) { waiter.IgnorePause = b; }
        bool NotYet() const { return !MoveFinished; }

        // Ends the move once: its finish callback runs if it had not finished; with PutToFinish
        // the body lands on the target's x and y.
        void Stop(bool PutToFinish);
        void Step();
    };
    using MoverPtr = std::shared_ptr<Mover>;

    static constexpr const char* objprefix = "_scMover.TempTarget";

    static scMover* Instance();

    std::vector<engine::Ref<engine::GameObject>> targetObjectPool;
    std::vector<engine::Ref<engine::GameObject>> targetObjectUsing;
    engine::Ref<engine::Transform> gameObjectPool;
    // The active move of each object, by the object's handle.
    std::unordered_map<engine::InstanceId, MoverPtr> TotalMoveset;
    std::vector<MoverPtr> ReservedMoveSet;
    std::vector<engine::InstanceId> temp_keylist;

    MoverPtr MoveToTarget(engine::Transform* moveObject, engine::Transform* targetObject,
                          float time, int curve_0normal_1sin_2oneminuscos = 0,
                          bool surpress = false);
    MoverPtr MoveToTargetGlobal(engine::Transform* moveObject, engine::Vector3 target, float time,
                                int curve_0normal_1sin_2oneminuscos = 0, bool surpress = false);
    MoverPtr MoveToTargetLocal(engine::Transform* moveObject, engine::Vector3 target, float time,
                               int curve_0normal_1sin_2oneminuscos = 0, bool surpress = false);

    MoverPtr Find(const engine::Transform* moveObject) const;
    // Drops the active move without ending it: never stepped again, no finish callback.
    void Pause(const engine::Transform* moveObject);
    void Stop(const engine::Transform* moveObject);
    void CancelAllReserved(const engine::Transform* moveObject);
    void StopAndCancelAllReserved(const engine::Transform* moveObject) {
        Stop(moveObject);
        CancelAllReserved(moveObject);
    }

    void Awake() override;
    // The frame step, after the frame's other per-frame work.
    void LateUpdate() override;

private:
    friend class Mover;
    MoverPtr Make(engine::Transform* moveObject, engine::Transform* target, float time, int curve,
                  bool surpress, Space space);
    engine::GameObject* TakeMarker(engine::Transform* parent, engine::Vector3 localPosition);
    void ReleaseMarker(engine::GameObject* marker);
    bool IsMarkerInUse(const engine::GameObject* marker) const;
};

namespace scMoverExtensions {
// A scheduler task that ends when the move's time is up.
CoroutineClassPtr UntilFinish(const scMover::Mover& mover);
inline void StopAndCancelAllReserved_scMover(engine::GameObject* object) {
    if (object) scMover::Instance()->StopAndCancelAllReserved(&object->transform());
}
}  // namespace scMoverExtensions

}  // namespace Vesk
