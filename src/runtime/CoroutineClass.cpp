/*
 * Drives one scheduled task from its first step to its end. Step tests the pause flag, then the
 * owner's state, then the tick and the wait value, and only after that resumes the routine. br
 * stays true while the task lives; Stop and the routine's own end both clear it before they run
 * the finish functions, so code called from there already sees an ended task.
 */
#include "runtime/CoroutineClass.h"

#include "engine/Behaviour.h"
#include "runtime/scCoroutine.h"

namespace Vesk {

CoroutineClass::CoroutineClass(Routine routine, int32_t track)
    : ID(++id_generator), tag(track), coroutine(std::move(routine)) {}

CoroutineClass::~CoroutineClass() = default;

// Ending only clears the flag: the routine's frame, with its locals, lives on until the handle is
// destroyed.
void CoroutineClass::Stop() {
    if (!br) return;
    br = false;
    RunFinishFunctions();
}

void CoroutineClass::Pause() {
    if (br) Suspend = true;
}

void CoroutineClass::ResumeAtOnce() {
    if (!Suspend) return;
    Suspend = false;
    if (!coroutine.Current().IsNone()) return;
    scCoroutine* owner = myCoroutine.Get();
    // Skips the once-per-tick test but still records the tick, so a later Step(true, ...) in the
    // same tick is refused. Without a scheduler the old tick is passed back and the record does
    // not change.
    Step(false, owner ? owner->CurrentTick : last_runned_tick);
}

CoroutineClass& CoroutineClass::SetFinishFunction(TaskFinishFunction function) {
    OnFinishFunction = std::move(function);
    // Set on an ended task, the function runs at once instead of being lost.
    if (!br) RunFinishFunctions();
    return *this;
}

CoroutineClass& CoroutineClass::SetFinishFunction(TaskFinishFunctionParam function) {
    OnFinishFunction_param = std::move(function);
    if (!br) RunFinishFunctions();
    return *this;
}

void CoroutineClass::RunFinishFunctions() {
    // Each slot is emptied before its call, so a function runs at most once however often the
    // task is ended, and it may set a new one.
    if (OnFinishFunction) {
        TaskFinishFunction f = std::move(OnFinishFunction);
        OnFinishFunction.Clear();
        f();
    }
    if (OnFinishFunction_param) {
        TaskFinishFunctionParam f = std::move(OnFinishFunction_param);
        OnFinishFunction_param.Clear();
        // Needs a shared_ptr that owns this task; without one shared_from_this throws
        // std::bad_weak_ptr.
        f(shared_from_this());
    }
}

namespace {
struct OwnerState {
    bool gone = false;
    bool inactive = false;
};

// When both flags are set, only the component is looked at. A null reference behind a set flag
// means the owner is gone; a task with neither flag gets false for both.
OwnerState ReadOwner(const CoroutineClass& t) {
    OwnerState s;
    if (t.is_dangled_with_monobehaviour) {
        engine::Component* c = t.DangledBehaviour.Get();
        if (!c) {
            s.gone = true;
        } else {
            auto* b = dynamic_cast<engine::Behaviour*>(c);
            s.inactive = (b && !b->Enabled()) || !c->GetGameObject()->ActiveInHierarchy();
        }
    } else if (t.is_dangled_with_gameobject) {
        engine::GameObject* g = t.DangledGameobject.Get();
        if (!g) {
            s.gone = true;
        } else {
            s.inactive = !g->ActiveInHierarchy();
        }
    }
    return s;
}
}  // namespace

bool CoroutineClass::IsDangledAndStuckedByIt() const {
    if (!is_dangled_with_monobehaviour && !is_dangled_with_gameobject) return false;
    OwnerState s = ReadOwner(*this);
    return s.gone || (s.inactive && DangledDisabledAction != WhenDangledNotAcitve::GoOn);
}

bool CoroutineClass::OwnerAllowsStep() {
    OwnerState s = ReadOwner(*this);
    // A vanished owner ends the task whatever DangledDisabledAction says.
    if (s.gone) {
        Stop();
        LastRunFailedBecauseDangling = true;
        return false;
    }
    if (s.inactive) {
        switch (DangledDisabledAction) {
            case WhenDangledNotAcitve::Stop:
                Stop();
                return false;
            case WhenDangledNotAcitve::Pause:
                LastRunFailedBecauseDangling = true;
                return false;
            case WhenDangledNotAcitve::GoOn:
                break;
        }
    }
    return true;
}

bool CoroutineClass::Step(bool oncePerTick, int32_t currentTick) {
    if (!br || Suspend) return false;
    if ((is_dangled_with_monobehaviour || is_dangled_with_gameobject) && !OwnerAllowsStep()) {
        return false;
    }
    LastRunFailedBecauseDangling = false;
    if (oncePerTick) {
        if (last_runned_tick >= currentTick) return false;
        // Stored before the wait is tested: a task found still waiting in tick 7 is refused by a
        // second Step(true, 7), even if its wait has ended by then.
        last_runned_tick = currentTick;
        const WaitValue& w = coroutine.Current();
        // Waits on objects do not pass here; only Step(false, ...) gets beyond them.
        if (!(w.IsNone() || (w.kind() == WaitValue::Kind::Task && !w.Task()->br))) return false;
    } else {
        last_runned_tick = currentTick;
    }
    if (!coroutine.MoveNext()) {
        br = false;
        RunFinishFunctions();
    }
    return true;
}

bool CoroutineClass::AnyWaiterHeld() const {
    for (const auto& w : waiters_) {
        if (w && (w->Suspend || w->IsDangledAndStuckedByIt())) return true;
    }
    return false;
}

std::string CoroutineClass::ToString() const {
    return "CoroutineClass{(ID:" + std::to_string(ID) + " / track:" + std::to_string(tag) + ")" +
           coroutine.Description() + "}, delayed by{" + coroutine.Current().ToString() +
           "} : finished(" + (br ? "False" : "True") + ")";
}

}  // namespace Vesk
