#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/SingleInstance.h"
#include "runtime/CoroutineClass.h"
#include "runtime/Routine.h"

namespace Vesk {

class scAbstractCoroutine : public engine::Behaviour {
public:
    // Number of the current tick.
    int32_t CurrentTick = 1;
};

// The in-house task scheduler: runs routines once per tick (its Update), files every task
// under what it waits for and wakes the waiters of a task in the tick in which it ends, so a
// task waiting on a running task costs nothing per frame.
//
//   auto task = Vesk::scCoroutine::Play(MyRoutine());         // track 0 on the instance
//   auto tied = scCoroutine::Instance()->Begin_Dangled(this, MyRoutine(),
//                                                      WhenDangledNotAcitve::Pause, 0);
//   task->SetFinishFunction([] { ... });                      // once, when it ends
//   co_yield task;                                            // inside a routine: wait on it
class scCoroutine : public scAbstractCoroutine {
public:
    using TaskList = std::vector<CoroutineClassPtr>;

    // Made on first use: a scene object "Coroutine" kept across scene loads.
    static scCoroutine* Instance();
    // The instance when it exists; never makes one.
    static scCoroutine* ExistingInstance() { return engine::SingleInstance<scCoroutine>::Get(); }

    // Starts a task: its first step runs now. An error raised by that step is swallowed and
    // no handle is returned.
    CoroutineClassPtr Begin(Routine routine, int32_t track = 0);
    // The same tied to an owner (untied when the owner is missing); errors are not caught.
    CoroutineClassPtr Begin_Dangled(engine::Component* owner, Routine routine,
                                    WhenDangledNotAcitve rule = WhenDangledNotAcitve::Pause,
                                    int32_t track = 0);
    CoroutineClassPtr Begin_Dangled(engine::GameObject* owner, Routine routine,
                                    WhenDangledNotAcitve rule = WhenDangledNotAcitve::Pause,
                                    int32_t track = 0);
    static CoroutineClassPtr Play(Routine routine) {
        return Instance()->Begin(std::move(routine), 0);
    }

    // Mark filed tasks ended without their finish functions; nothing before the scheduler exists.
    static void StopAll();
    static void StopAll(int32_t track);

    void StopAllDangledCoroutine(engine::Component* owner);
    void PauseAllDangledCoroutine(engine::Component* owner);
    void ResumeAllDangledCoroutine(engine::Component* owner);
    // Apply the component forms to each component of the object (tasks tied to the object
    // itself are not matched).
    void StopAllDangledCoroutine(engine::GameObject* owner);
    void PauseAllDangledCoroutine(engine::GameObject* owner);
    void ResumeAllDangledCoroutine(engine::GameObject* owner);

    // One tick: a pass seeded with the next-tick list, then CurrentTick + 1.
    void Tick();

    std::string ToString() const;
    std::string ToString(int32_t track) const;

    // The registry, read-only: the next-tick list, and every filed task grouped by key.
    const TaskList& NextTickTasks() const { return nullList_; }
    size_t FiledCount() const;

    void Update() override { Tick(); }
    void OnDestroy() override;

private:
    struct ObjectList {
        WaitKey key;
        TaskList tasks;
    };

    // Steps the task as the first run and files it; null when it ended at once and was not kept.
    CoroutineClassPtr FirstRun(CoroutineClassPtr task);
    void File(CoroutineClassPtr task);
    void RunPass();
    void ProcessList(TaskList& list, const CoroutineClass* key);
    // Every filed task, each key's list in filing order.
    template <class F>
    void ForEachFiled(F&& f) const;
    void ForEachOwnedBy(engine::Component* owner, void (*action)(CoroutineClass&));

    TaskList nullList_;
    std::vector<ObjectList> objectLists_;
    // will_run_reasons: ended tasks whose waiters run later in this pass.
    std::vector<CoroutineClassPtr> will_run_reasons;
    TaskList scratchSnapshot_;
};

namespace ExtensionOfscCoroutine {
CoroutineClassPtr PlayCoroutine(engine::Component* owner, Routine routine,
                                WhenDangledNotAcitve rule = WhenDangledNotAcitve::Pause);
CoroutineClassPtr PlayCoroutine(engine::GameObject* owner, Routine routine,
                                WhenDangledNotAcitve rule = WhenDangledNotAcitve::Pause);
void StopAll(engine::Component* owner);
void StopAll(engine::GameObject* owner);
}  // namespace ExtensionOfscCoroutine

}  // namespace Vesk
