/*
 * Steps coroutine tasks once per tick and files unfinished ones by what they wait for: the next
 * tick, another task or a wait object. Begin and Begin_Dangled run a new task's first step at once
 * through FirstRun, and File stores it if it is still running. Tick then steps the next-tick list
 * and, through will_run_reasons, the waiters of tasks that have ended, refiling a task whose wait
 * has changed. StopAll only marks tasks, and their entries leave when a later pass reaches their
 * list, so a walk of the registry can meet ended tasks.
 */
#include "runtime/scCoroutine.h"

#include <vector>

#include "engine/GameObject.h"
#include "engine/GetOrInstantiate.h"
#include "engine/World.h"

namespace Vesk {

scCoroutine* scCoroutine::Instance() {
    return engine::GetOrInstantiate<scCoroutine>({.name = "Coroutine", .keepAcrossScenes = true});
}

// The task is stepped before it is filed, so an error thrown by the step leaves no entry for it.
// While the routine waits on a task that has already ended it is stepped again at once, since
// filing it there could leave it with nothing to wake it. The handle is returned even when the
// task has ended.
CoroutineClassPtr scCoroutine::FirstRun(CoroutineClassPtr task) {
    // The result also limits the loop below: a step that did not run leaves the routine at the
    // same wait, and repeating it would spin.
    bool ran = task->Step(false, CurrentTick);
    while (task->br && ran && task->WaitsOnEndedTask()) ran = task->Step(false, CurrentTick);
    if (task->br) {
        File(task);
    } else {
        task->RunFinishFunctions();
    }
    return task;
}

CoroutineClassPtr scCoroutine::Begin(Routine routine, int32_t track) {
    auto task = std::make_shared<CoroutineClass>(std::move(routine), track);
    task->myCoroutine = engine::Ref<scCoroutine>(this);
    try {
        return FirstRun(std::move(task));
    } catch (...) {
        // The caller gets no handle; the task was never filed.
        return nullptr;
    }
}

CoroutineClassPtr scCoroutine::Begin_Dangled(engine::Component* owner, Routine routine,
                                             WhenDangledNotAcitve rule, int32_t track) {
    auto task = std::make_shared<CoroutineClass>(std::move(routine), track);
    task->myCoroutine = engine::Ref<scCoroutine>(this);
    // Rule and owner are set before FirstRun because that call already executes the routine's
    // first part.
    task->DangledDisabledAction = rule;
    if (owner) {
        task->DangledBehaviour = engine::Ref<engine::Component>(owner);
        task->is_dangled_with_monobehaviour = true;
    }
    return FirstRun(std::move(task));
}

CoroutineClassPtr scCoroutine::Begin_Dangled(engine::GameObject* owner, Routine routine,
                                             WhenDangledNotAcitve rule, int32_t track) {
    auto task = std::make_shared<CoroutineClass>(std::move(routine), track);
    task->myCoroutine = engine::Ref<scCoroutine>(this);
    task->DangledDisabledAction = rule;
    if (owner) {
        task->DangledGameobject = engine::Ref<engine::GameObject>(owner);
        task->is_dangled_with_gameobject = true;
    }
    return FirstRun(std::move(task));
}

// Expects a task that is still running. ProcessList blanks the old place before calling this,
// which keeps a task in one list at a time.
void scCoroutine::File(CoroutineClassPtr task) {
    const WaitValue& w = task->coroutine.Current();
    switch (w.kind()) {
        case WaitValue::Kind::None:
            nullList_.push_back(std::move(task));
            return;
        case WaitValue::Kind::Task: {
            // The key is read before the move. A raw pointer is enough, as the waiting routine's
            // own wait value holds the key task.
            CoroutineClass* key = w.Task().get();
            key->waiters_.push_back(std::move(task));
            return;
        }
        case WaitValue::Kind::Object:
            for (auto& list : objectLists_) {
                if (list.key == w.Key()) {
                    list.tasks.push_back(std::move(task));
                    return;
                }
            }
            objectLists_.push_back({w.Key(), {}});
            objectLists_.back().tasks.push_back(std::move(task));
            return;
    }
}

void scCoroutine::Tick() {
    // The counter moves after the pass, so steps within one pass see the same number. The first
    // pass runs as tick 1, and a task begun between it and the second pass takes its first step as
    // tick 2.
    RunPass();
    ++CurrentTick;
}

// The reasons form a stack that grows while it is worked off, so a chain resolves within one tick:
// if C waits on B and B on A, the end of A runs B, and if B then ends, C runs too.
void scCoroutine::RunPass() {
    will_run_reasons.clear();
    ProcessList(nullList_, nullptr);
    while (!will_run_reasons.empty()) {
        // This local pointer keeps the key task alive, and with it the waiter list being
        // processed, even if its other holders let go during a step.
        CoroutineClassPtr key = std::move(will_run_reasons.back());
        will_run_reasons.pop_back();
        if (key->waiters_.empty()) continue;
        ProcessList(key->waiters_, key.get());
    }
}

void scCoroutine::ProcessList(TaskList& list, const CoroutineClass* key) {
    if (list.empty()) return;
    const bool nextTickList = key == nullptr;
    // The snapshot is a copy: the list stays in the registry while its tasks step, so a routine
    // that stops, pauses or lists tasks from inside its step reaches this list too. A task that
    // leaves the list is blanked in place (tasks filed meanwhile are only appended, so the first
    // n places are the snapshot's) and the blanks are swept at the end.
    TaskList localSnapshot;
    // The next-tick list is processed once per pass, so a member buffer can serve it and keep its
    // capacity between ticks.
    TaskList& snapshot = nextTickList ? scratchSnapshot_ : localSnapshot;
    snapshot.assign(list.begin(), list.end());
    bool blanked = false;

    // With three tasks in the next-tick list, one begun by the first and waiting for nothing lands
    // in place 3, beyond this loop, and is stepped again only in the next tick.
    for (size_t i = 0; i < snapshot.size(); ++i) {
        CoroutineClass& t = *snapshot[i];
        // A held task keeps its place and is looked at again when this list is next processed.
        if (t.AffectByWaiterSuspend && t.AnyWaiterHeld()) continue;
        bool ran = t.Step(nextTickList, CurrentTick);
        while (t.br && ran && t.WaitsOnEndedTask()) ran = t.Step(false, CurrentTick);
        if (t.br) {
            const WaitValue& w = t.coroutine.Current();
            // An unchanged wait leaves the task where it is, which also preserves the filing
            // order.
            bool sameKey = nextTickList
                               ? w.IsNone()
                               : (w.kind() == WaitValue::Kind::Task && w.Task().get() == key);
            if (sameKey) continue;
            // The snapshot still owns the task, so blanking its place cannot free it before File
            // stores it again.
            list[i].reset();
            blanked = true;
            File(snapshot[i]);
        } else if (!t.waiters_.empty()) {
            // The ended task stays in its list while it has waiters. The next pass over that list
            // queues it again if some remain, and otherwise drops it through the branch below.
            will_run_reasons.push_back(snapshot[i]);
        } else {
            // An ended task without waiters leaves the registry here.
            list[i].reset();
            blanked = true;
        }
    }
    // Without this the member buffer would keep ended tasks alive until the next tick.
    snapshot.clear();
    if (blanked) std::erase(list, nullptr);
}

template <class F>
void scCoroutine::ForEachFiled(F&& f) const {
    // Lists are visited key by key: the next-tick list, then the waiters of each task met (in
    // the order met), then the lists of other wait objects.
    std::vector<const TaskList*> pending{&nullList_};
    for (const auto& o : objectLists_) pending.push_back(&o.tasks);
    // Indexed because pending grows during the walk. The callback must not file or remove tasks,
    // as that could invalidate the iteration over the current list.
    for (size_t i = 0; i < pending.size(); ++i) {
        const TaskList& list = *pending[i];
        for (const auto& task : list) {
            if (!task) continue;  // left its list during the pass being run
            f(*task);
            if (!task->waiters_.empty()) pending.push_back(&task->waiters_);
        }
    }
}

// Counts entries, not running tasks: a stopped task that has not been swept yet is included.
size_t scCoroutine::FiledCount() const {
    size_t n = 0;
    ForEachFiled([&](const CoroutineClass&) { ++n; });
    return n;
}

void scCoroutine::StopAll() {
    scCoroutine* s = ExistingInstance();
    if (!s) return;
    s->ForEachFiled([](const CoroutineClass& t) { const_cast<CoroutineClass&>(t).br = false; });
}

void scCoroutine::StopAll(int32_t track) {
    scCoroutine* s = ExistingInstance();
    if (!s) return;
    // Waiters on other tracks are not marked; they are queued to run once a pass reaches the
    // stopped task.
    s->ForEachFiled([track](const CoroutineClass& t) {
        if (t.tag == track) const_cast<CoroutineClass&>(t).br = false;
    });
}

void scCoroutine::ForEachOwnedBy(engine::Component* owner, void (*action)(CoroutineClass&)) {
    if (!owner) return;
    const engine::InstanceId id = owner->GetInstanceID();
    // Holding shared pointers means that acting on one task cannot free another that is still to
    // be handled.
    std::vector<CoroutineClassPtr> matched;
    ForEachFiled([&](const CoroutineClass& t) {
        if (t.is_dangled_with_monobehaviour && t.DangledBehaviour.Id() == id) {
            matched.push_back(const_cast<CoroutineClass&>(t).shared_from_this());
        }
    });
    // Acting after the walk: a finish function may file or stop other tasks.
    for (auto& t : matched) action(*t);
}

void scCoroutine::StopAllDangledCoroutine(engine::Component* owner) {
    ForEachOwnedBy(owner, [](CoroutineClass& t) { t.Stop(); });
}
void scCoroutine::PauseAllDangledCoroutine(engine::Component* owner) {
    ForEachOwnedBy(owner, [](CoroutineClass& t) { t.Pause(); });
}
void scCoroutine::ResumeAllDangledCoroutine(engine::Component* owner) {
    ForEachOwnedBy(owner, [](CoroutineClass& t) { t.Resume(); });
}

namespace {
template <class F>
void ForEachComponent(engine::GameObject* owner, F&& f) {
    if (!owner) return;
    std::vector<engine::Ref<engine::Component>> components;
    // References are copied first because an action may run callbacks that add or destroy
    // components; one that is gone by its turn is skipped.
    for (const auto& c : owner->Components()) components.emplace_back(c.get());
    for (auto& ref : components) {
        if (engine::Component* c = ref.Get()) f(c);
    }
}
}  // namespace

void scCoroutine::StopAllDangledCoroutine(engine::GameObject* owner) {
    ForEachComponent(owner, [this](engine::Component* c) { StopAllDangledCoroutine(c); });
}
void scCoroutine::PauseAllDangledCoroutine(engine::GameObject* owner) {
    ForEachComponent(owner, [this](engine::Component* c) { PauseAllDangledCoroutine(c); });
}
void scCoroutine::ResumeAllDangledCoroutine(engine::GameObject* owner) {
    ForEachComponent(owner, [this](engine::Component* c) { ResumeAllDangledCoroutine(c); });
}

std::string scCoroutine::ToString() const {
    std::string s = "scCoroutineNew[\n";
    ForEachFiled([&](const CoroutineClass& t) {
        s += t.ToString();
        s += "\n" + std::string(41, '-') + "\n";
    });
    s += "\n]" + std::string(38, '-');
    return s;
}

std::string scCoroutine::ToString(int32_t track) const {
    std::string s = "scCoroutineNew[\n";
    ForEachFiled([&](const CoroutineClass& t) {
        if (t.tag != track) return;
        s += t.ToString();
        s += "\n" + std::string(41, '-') + "\n";
    });
    s += "\n]" + std::string(38, '-');
    return s;
}

void scCoroutine::OnDestroy() {
    // Routines waiting on a task and that task's list of waiters hold each other; break every
    // such pair so nothing outlives the scheduler by accident.
    std::vector<CoroutineClassPtr> all;
    ForEachFiled([&](const CoroutineClass& t) {
        all.push_back(const_cast<CoroutineClass&>(t).shared_from_this());
    });
    nullList_.clear();
    objectLists_.clear();
    will_run_reasons.clear();
    // The pointers in all keep the tasks alive through the loop, so resetting one routine cannot
    // free a task not yet reached. The loop calls no finish functions.
    for (auto& t : all) {
        t->waiters_.clear();
        t->br = false;
        t->coroutine.Reset();
    }
}

namespace ExtensionOfscCoroutine {
CoroutineClassPtr PlayCoroutine(engine::Component* owner, Routine routine,
                                WhenDangledNotAcitve rule) {
    return scCoroutine::Instance()->Begin_Dangled(owner, std::move(routine), rule, 0);
}
CoroutineClassPtr PlayCoroutine(engine::GameObject* owner, Routine routine,
                                WhenDangledNotAcitve rule) {
    return scCoroutine::Instance()->Begin_Dangled(owner, std::move(routine), rule, 0);
}
// Goes through Instance(), so the scheduler is made here if it does not exist yet.
void StopAll(engine::Component* owner) {
    scCoroutine::Instance()->StopAllDangledCoroutine(owner);
}
void StopAll(engine::GameObject* owner) {
    scCoroutine::Instance()->StopAllDangledCoroutine(owner);
}
}  // namespace ExtensionOfscCoroutine

}  // namespace Vesk
