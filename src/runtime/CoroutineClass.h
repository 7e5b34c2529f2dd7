#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "runtime/Delegate.h"
#include "runtime/Routine.h"

namespace Vesk {

class scCoroutine;

// Marks objects that routines may wait on as tasks.
class ObjectYield {
public:
    virtual ~ObjectYield() = default;
};

// What a task does while its owner is inactive.
enum class WhenDangledNotAcitve { GoOn = 0, Pause = 1, Stop = 2 };

using TaskFinishFunction = Delegate<void(), struct TaskFinishTag>;
using TaskFinishFunctionParam = Delegate<void(CoroutineClassPtr), struct TaskFinishParamTag>;

// The handle of one task of the scheduler. Held by shared pointer: the scheduler's registry,
// the routines waiting on it and the caller share it.
class CoroutineClass : public ObjectYield, public std::enable_shared_from_this<CoroutineClass> {
public:
    CoroutineClass(Routine routine, int32_t track);
    ~CoroutineClass() override;
    CoroutineClass(const CoroutineClass&) = delete;
    CoroutineClass& operator=(const CoroutineClass&) = delete;

    bool AffectByWaiterSuspend = false;
    WhenDangledNotAcitve DangledDisabledAction = WhenDangledNotAcitve::Pause;
    engine::Ref<engine::GameObject> DangledGameobject;
    bool is_dangled_with_gameobject = false;
    engine::Ref<engine::Component> DangledBehaviour;
    bool is_dangled_with_monobehaviour = false;
    int32_t ID = 0;
    engine::Ref<scCoroutine> myCoroutine;
    int32_t tag = 0;
    int32_t last_runned_tick = 0;
    Routine coroutine;
    bool br = true;
    bool Suspend = false;
    bool LastRunFailedBecauseDangling = false;
    TaskFinishFunction OnFinishFunction;
    TaskFinishFunctionParam OnFinishFunction_param;

    // Last id handed out (the first handle gets 1).
    static inline int32_t id_generator = 0;

    bool IsRunning() const { return br; }
    bool IsFinished() const { return !br; }

    // Ends the task if it is running and runs its finish functions.
    void Stop();
    void Pause();
    void Resume() { Suspend = false; }
    // Unpauses and, when the task waits for nothing, steps it once right now.
    void ResumeAtOnce();
    CoroutineClass& SetFinishFunction(TaskFinishFunction function);
    CoroutineClass& SetFinishFunction(TaskFinishFunctionParam function);
    CoroutineClass& AffectByWaiterStucked() {
        AffectByWaiterSuspend = true;
        return *this;
    }
    // Held back by its owner: gone, or inactive while the rule is not GoOn.
    bool IsDangledAndStuckedByIt() const;
    // The routine's current wait value.
    const WaitValue& WaitingFor() const { return coroutine.Current(); }
    // The tasks filed under this one (waiting for it to end).
    const std::vector<CoroutineClassPtr>& Waiters() const { return waiters_; }

    std::string ToString() const;

private:
    friend class scCoroutine;

    // One step; true when the routine was actually advanced.
    bool Step(bool oncePerTick, int32_t currentTick);
    // Owner rules before a step; false when the step must not run.
    bool OwnerAllowsStep();
    bool WaitsOnEndedTask() const {
        const WaitValue& w = coroutine.Current();
        return w.kind() == WaitValue::Kind::Task && !w.Task()->br;
    }
    bool AnyWaiterHeld() const;
    void RunFinishFunctions();

    std::vector<CoroutineClassPtr> waiters_;
};

namespace CCExtensionMethods {
inline void StopIfNotNull(const CoroutineClassPtr& handle) {
    if (handle) handle->Stop();
}
}  // namespace CCExtensionMethods

}  // namespace Vesk
