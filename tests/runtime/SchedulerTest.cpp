/*
 * Pins down the order and timing in which the coroutine scheduler steps its tasks, mostly by
 * driving Tick by hand and comparing a log of strings. Begin runs a routine's first step at once
 * and counts it for the tick about to run, so a new task advances again only in the second Tick;
 * FinishCurrentTick uses up the first. A routine that yields null continues in the next tick, one
 * that yields a task handle waits until that task ends, and another yielded object parks it.
 * Further tests cover owners, pausing, group calls made from inside a step, text output and the
 * CWait timer.
 */
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "RuntimeTestSupport.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "runtime/CWait.h"
#include "runtime/scCoroutine.h"
#include "runtime/scPause.h"

using namespace Vesk;
using engine::GameObject;

namespace {

using Log = std::vector<std::string>;

// The coroutine frame keeps its own copy of name but only a reference to log, so the log must
// outlive each step of the task. With waits 2 and name "a" the entries are a0, a1, a-end, spread
// over three steps.
Routine NextTicks(Log& log, std::string name, int waits) {
    for (int i = 0; i < waits; ++i) {
        log.push_back(name + std::to_string(i));
        co_yield nullptr;
    }
    log.push_back(name + "-end");
}

// The handle is passed by pointer and read in the first step, which runs inside Begin. The extra
// null yield after the wait shows whether a woken task is stepped twice in one tick.
Routine WaitOn(Log& log, std::string name, CoroutineClassPtr* other) {
    log.push_back(name + "-before");
    co_yield *other;
    log.push_back(name + "-after");
    co_yield nullptr;
    log.push_back(name + "-end");
}

// Has no end of its own, so a task running it ends only when something stops it.
Routine Forever() {
    for (;;) co_yield nullptr;
}

// Adds no behaviour; it gives tasks a component to be tied to, one that can be disabled or
// destroyed.
class Owner : public engine::Behaviour {};

class SchedulerTest : public RuntimeTest {
protected:
    // Creates the scheduler on first use, so a test that needs it absent has to go through
    // ExistingInstance instead.
    scCoroutine& S() { return *scCoroutine::Instance(); }
    // Tasks started between ticks have stepped in the tick about to run: that tick passes
    // them over.
    void FinishCurrentTick() { S().Tick(); }
};

TEST_F(SchedulerTest, StepsOncePerTickAndEndsAfterItsLastWait) {
    Log log;
    int finished = 0;
    auto t = S().Begin(NextTicks(log, "a", 3));
    ASSERT_TRUE(t);
    t->SetFinishFunction([&] { ++finished; });
    EXPECT_EQ(log, (Log{"a0"})) << "the first step runs inside Begin";
    FinishCurrentTick();
    EXPECT_EQ(log, (Log{"a0"}));
    S().Tick();
    S().Tick();
    EXPECT_EQ(log, (Log{"a0", "a1", "a2"}));
    // br stays true until the routine has returned. After the last wait the task is still running,
    // and one more tick is needed to reach "a-end".
    EXPECT_TRUE(t->br);
    S().Tick();
    EXPECT_EQ(log.back(), "a-end");
    EXPECT_FALSE(t->br);
    EXPECT_EQ(finished, 1);
    S().Tick();
    EXPECT_EQ(S().FiledCount(), 0u) << "an ended task without waiters leaves the registry";
    EXPECT_EQ(finished, 1);
}

TEST_F(SchedulerTest, TheSchedulerTicksInItsUpdate) {
    Log log;
    // Play makes the first step, frame 1 passes the task over, frame 2 logs a1 and frame 3 ends
    // it.
    scCoroutine::Play(NextTicks(log, "a", 2));
    EXPECT_EQ(S().GetGameObject()->Name(), "Coroutine");
    Frames(3);
    EXPECT_EQ(log, (Log{"a0", "a1", "a-end"}));
}

TEST_F(SchedulerTest, WaitersOfATaskThatEndsResumeInTheSamePassAfterTheCurrentList) {
    Log log;
    // b is started first, so it already exists when a yields its handle; a then leaves the
    // next-tick list and is filed as a waiter of b.
    CoroutineClassPtr b = S().Begin(NextTicks(log, "b", 1));
    CoroutineClassPtr a = S().Begin(WaitOn(log, "a", &b));
    S().Begin(NextTicks(log, "c", 2));
    FinishCurrentTick();
    log.clear();
    S().Tick();
    // b ends; c (later in the next-tick list) still steps before b's waiter a.
    EXPECT_EQ(log, (Log{"b-end", "c1", "a-after"}));
    S().Tick();
    EXPECT_EQ(log.back(), "a-end") << "a stepped once more in the next tick, not twice in one";
}

TEST_F(SchedulerTest, WaitingOnAnEndedTaskStepsAgainAtOnce) {
    Log log;
    // With no waits the routine runs to its end inside Begin, so the handle is already finished
    // when a yields it. a then continues within its own first step instead of waiting for a tick.
    CoroutineClassPtr done = S().Begin(NextTicks(log, "d", 0));
    ASSERT_FALSE(done->br);
    log.clear();
    S().Begin(WaitOn(log, "a", &done));
    EXPECT_EQ(log, (Log{"a-before", "a-after"}));
}

TEST_F(SchedulerTest, MostRecentlyEndedTaskWaitersComeFirst) {
    Log log;
    CoroutineClassPtr b1 = S().Begin(NextTicks(log, "b1_", 1));
    CoroutineClassPtr b2 = S().Begin(NextTicks(log, "b2_", 1));
    S().Begin(WaitOn(log, "w1", &b1));
    // b1 ends before b2 in the pass, yet w2 resumes before w1: groups of waiters are taken from
    // the latest ended task backwards, whereas waiters of one task keep the order in which they
    // began to wait.
    S().Begin(WaitOn(log, "w2", &b2));
    FinishCurrentTick();
    log.clear();
    S().Tick();
    EXPECT_EQ(log, (Log{"b1_-end", "b2_-end", "w2-after", "w1-after"}));
}

TEST_F(SchedulerTest, WaitersOfARunningTaskAreNotPolled) {
    Log log;
    CoroutineClassPtr b = S().Begin(Forever());
    for (int i = 0; i < 3; ++i) S().Begin(WaitOn(log, "w" + std::to_string(i), &b));
    log.clear();
    for (int i = 0; i < 5; ++i) S().Tick();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(b->Waiters().size(), 3u);
    // Stopped between ticks, so the three waiters are released by the next Tick and not inside
    // Stop.
    b->Stop();
    S().Tick();
    EXPECT_EQ(log, (Log{"w0-after", "w1-after", "w2-after"}));
}

TEST_F(SchedulerTest, OncePerTickLimitHoldsForATaskSteppedEarlierInTheTick) {
    Log log;
    auto t = S().Begin(NextTicks(log, "a", 5));
    FinishCurrentTick();
    // Paused after its starting tick is used up, so the Tick below would log a1 if the pause were
    // ignored.
    t->Pause();
    S().Tick();
    EXPECT_EQ(log, (Log{"a0"})) << "paused tasks are passed over";
    t->ResumeAtOnce();  // steps now, in the current tick
    EXPECT_EQ(log, (Log{"a0", "a1"}));
    S().Tick();
    EXPECT_EQ(log, (Log{"a0", "a1"})) << "already stepped in this tick";
    S().Tick();
    EXPECT_EQ(log.back(), "a2");
}

TEST_F(SchedulerTest, TaskStartedDuringAPassIsNotSteppedAgainInIt) {
    Log log;
    // Takes the log as a parameter and captures nothing, so what the routine needs is held in its
    // own frame.
    auto starter = [](Log& l) -> Routine {
        scCoroutine::Play(NextTicks(l, "child", 2));
        co_yield nullptr;
        for (;;) co_yield nullptr;
    };
    S().Begin(Forever());
    // Captures of a coroutine lambda live in the lambda object, not in the coroutine frame. The
    // lambda is therefore a named local that outlives the ticks below; called as a temporary, it
    // would leave the resumed routine with dangling captures.
    auto spawner = [&]() -> Routine {
        co_yield nullptr;
        S().Begin(starter(log));
        for (;;) co_yield nullptr;
    };
    S().Begin(spawner());
    FinishCurrentTick();
    S().Tick();  // spawner starts starter, which starts child: one step each
    EXPECT_EQ(log, (Log{"child0"}));
    S().Tick();
    EXPECT_EQ(log, (Log{"child0", "child1"}));
}

TEST_F(SchedulerTest, FinishFunctionsRunOnceAndStopAllRunsNone) {
    Log log;
    auto t = S().Begin(Forever());
    int plain = 0, withHandle = 0;
    t->SetFinishFunction([&] { ++plain; });
    // Adds to the plain function set before instead of replacing it: one Stop runs both, and the
    // second Stop runs neither.
    t->SetFinishFunction(TaskFinishFunctionParam([&](CoroutineClassPtr h) {
        EXPECT_EQ(h, t);
        ++withHandle;
    }));
    t->Stop();
    t->Stop();
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(withHandle, 1);
    // Set on an ended task: runs at once.
    t->SetFinishFunction([&] { ++plain; });
    EXPECT_EQ(plain, 2);

    // The second argument is the track. StopAll(1) ends a and leaves b on track 2 running, while
    // StopAll without a track ends the rest. Unlike Stop, neither runs finish functions.
    auto a = S().Begin(Forever(), 1);
    auto b = S().Begin(Forever(), 2);
    int finishes = 0;
    a->SetFinishFunction([&] { ++finishes; });
    b->SetFinishFunction([&] { ++finishes; });
    scCoroutine::StopAll(1);
    EXPECT_FALSE(a->br);
    EXPECT_TRUE(b->br);
    scCoroutine::StopAll();
    EXPECT_FALSE(b->br);
    EXPECT_EQ(finishes, 0);
    // Stopped tasks leave the registry during a tick, so the count is read after one.
    S().Tick();
    EXPECT_EQ(S().FiledCount(), 0u);
    b->Stop();
    EXPECT_EQ(finishes, 0) << "an ended task is not ended again";
}

TEST_F(SchedulerTest, StopAllBeforeTheSchedulerExistsDoesNothing) {
    // Read through ExistingInstance because Instance would create the scheduler. Stopping
    // everything must not bring one into being either.
    EXPECT_EQ(scCoroutine::ExistingInstance(), nullptr);
    scCoroutine::StopAll();
    scCoroutine::StopAll(3);
    EXPECT_EQ(scCoroutine::ExistingInstance(), nullptr);
}

// One row per rule for a disabled owner: whether the task keeps stepping and whether it ends.
struct OwnerCase {
    WhenDangledNotAcitve rule;
    bool stepsWhileDisabled;
    bool endsWhileDisabled;
};

class OwnerRuleTest : public SchedulerTest, public ::testing::WithParamInterface<OwnerCase> {};

TEST_P(OwnerRuleTest, DisabledOwner) {
    const OwnerCase c = GetParam();
    GameObject* go = GameObject::Create("owner");
    auto* owner = go->AddComponent<Owner>();
    Log log;
    int finished = 0;
    auto t = S().Begin_Dangled(owner, NextTicks(log, "t", 10), c.rule, 0);
    t->SetFinishFunction([&] { ++finished; });
    FinishCurrentTick();
    // From here the log sizes follow the rule. GoOn reaches 2 and then 3 after the owner is
    // enabled again, Pause stays at 1 and then reaches 2, and Stop stays at 1 because the task has
    // ended.
    owner->SetEnabled(false);
    S().Tick();
    EXPECT_EQ(log.size(), c.stepsWhileDisabled ? 2u : 1u);
    EXPECT_EQ(!t->br, c.endsWhileDisabled);
    EXPECT_EQ(finished, c.endsWhileDisabled ? 1 : 0);
    // Tells whether the owner's state can hold the task at all, so it is false for GoOn and stays
    // true for a task that Stop has already ended.
    EXPECT_EQ(t->IsDangledAndStuckedByIt(), c.rule != WhenDangledNotAcitve::GoOn);
    owner->SetEnabled(true);
    S().Tick();
    EXPECT_EQ(log.size(), c.endsWhileDisabled ? 1u : (c.stepsWhileDisabled ? 3u : 2u));
}

INSTANTIATE_TEST_SUITE_P(Rules, OwnerRuleTest,
                         ::testing::Values(OwnerCase{WhenDangledNotAcitve::GoOn, true, false},
                                           OwnerCase{WhenDangledNotAcitve::Pause, false, false},
                                           OwnerCase{WhenDangledNotAcitve::Stop, false, true}));

TEST_F(SchedulerTest, TaskOfADestroyedOwnerEndsWithItsFinishFunctions) {
    GameObject* go = GameObject::Create("owner");
    auto* owner = go->AddComponent<Owner>();
    Log log;
    int finished = 0;
    // GoOn ignores a disabled owner but not a destroyed one. The Tick below is the one a new task
    // would normally sit out, yet the task has ended when it returns.
    auto t = S().Begin_Dangled(owner, NextTicks(log, "t", 10), WhenDangledNotAcitve::GoOn, 0);
    t->SetFinishFunction([&] { ++finished; });
    engine::DestroyImmediate(go);
    S().Tick();
    EXPECT_FALSE(t->br);
    EXPECT_TRUE(t->LastRunFailedBecauseDangling);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(SchedulerTest, InactiveObjectOwnerPausesItsTask) {
    GameObject* go = GameObject::Create("owner");
    Log log;
    auto t = S().Begin_Dangled(go, NextTicks(log, "t", 10), WhenDangledNotAcitve::Pause, 0);
    go->SetActive(false);
    // The failed run is flagged even in the tick the task was started in. The flag is cleared
    // again by the next run that succeeds.
    S().Tick();
    EXPECT_TRUE(t->LastRunFailedBecauseDangling);
    go->SetActive(true);
    S().Tick();
    EXPECT_FALSE(t->LastRunFailedBecauseDangling);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(SchedulerTest, GroupControlOfAnObjectMatchesItsComponentsOnly) {
    GameObject* go = GameObject::Create("owner");
    auto* owner = go->AddComponent<Owner>();
    // Both tasks belong to the same object, one through a component and one directly. Group calls
    // given the object reach the first and leave the second alone, so a task tied to the object
    // itself has to be controlled through its handle.
    auto byComponent = S().Begin_Dangled(owner, Forever());
    auto byObject = S().Begin_Dangled(go, Forever());
    auto unrelated = S().Begin(Forever());
    S().PauseAllDangledCoroutine(go);
    EXPECT_TRUE(byComponent->Suspend);
    EXPECT_FALSE(byObject->Suspend);
    S().ResumeAllDangledCoroutine(go);
    EXPECT_FALSE(byComponent->Suspend);
    S().StopAllDangledCoroutine(go);
    EXPECT_FALSE(byComponent->br);
    EXPECT_TRUE(byObject->br);
    EXPECT_TRUE(unrelated->br);
    // A missing owner gives an untied task.
    auto untied = S().Begin_Dangled(static_cast<engine::Component*>(nullptr), Forever());
    EXPECT_FALSE(untied->is_dangled_with_monobehaviour);
    EXPECT_EQ(untied->DangledDisabledAction, WhenDangledNotAcitve::Pause);
}

TEST_F(SchedulerTest, PausedWaiterOfAnEndedTaskIsPassedOverUntilResumed) {
    Log log;
    CoroutineClassPtr b = S().Begin(NextTicks(log, "b", 1));
    CoroutineClassPtr a = S().Begin(WaitOn(log, "a", &b));
    a->Pause();
    log.clear();
    // This tick passes over b, which began in it; the next one ends b. The paused waiter is not
    // lost when b ends and resumes in the first tick after Resume.
    S().Tick();
    S().Tick();
    EXPECT_EQ(log, (Log{"b-end"}));
    a->Resume();
    S().Tick();
    EXPECT_EQ(log, (Log{"b-end", "a-after"}));
}

TEST_F(SchedulerTest, TaskHeldByItsStuckWaiter) {
    Log log;
    CoroutineClassPtr b = S().Begin(NextTicks(log, "b", 5));
    // Without this call a paused waiter does not hold the task it waits on: in the test above, b
    // runs to its end while a is paused.
    b->AffectByWaiterStucked();
    CoroutineClassPtr a = S().Begin(WaitOn(log, "a", &b));
    a->Pause();
    log.clear();
    S().Tick();
    EXPECT_TRUE(log.empty()) << "b holds while the task waiting on it is paused";
    a->Resume();
    S().Tick();
    EXPECT_EQ(log, (Log{"b1"}));
}

TEST_F(SchedulerTest, WaitOnAnOtherObjectParksTheTask) {
    Log log;
    auto parked = [&]() -> Routine {
        log.push_back("parked");
        // The yielded string is neither null nor a task, so no tick resumes the routine and
        // "never" stays out of the log. After Stop the task counts as ended, but its entry and the
        // object it waited for remain.
        co_yield std::string("signal");
        log.push_back("never");
    };
    auto t = S().Begin(parked());
    for (int i = 0; i < 3; ++i) S().Tick();
    EXPECT_EQ(log, (Log{"parked"}));
    t->Stop();
    S().Tick();
    EXPECT_FALSE(t->br);
    EXPECT_EQ(S().FiledCount(), 1u) << "its entry stays filed";
    EXPECT_NE(t->ToString().find("delayed by{signal}"), std::string::npos);
}

TEST_F(SchedulerTest, FirstStepErrorsAreSwallowedByBeginOnly) {
    auto failing = []() -> Routine {
        // The throw comes before the first suspension, so the error surfaces inside the call that
        // starts the task. The co_yield below is never reached, but it is what makes the lambda a
        // coroutine.
        throw std::runtime_error("boom");
        co_yield nullptr;
    };
    EXPECT_EQ(S().Begin(failing()), nullptr);
    GameObject* go = GameObject::Create("owner");
    EXPECT_THROW(S().Begin_Dangled(go, failing()), std::runtime_error);
}

TEST_F(SchedulerTest, TextForms) {
    Log log;
    CoroutineClassPtr b = S().Begin(Forever().Describe("B"), 4);
    CoroutineClassPtr a = S().Begin(WaitOn(log, "a", &b).Describe("A"));
    // A task's text gives its ID, its track, its description and what it waits for. For a waiting
    // task, that last part is the full text of the other task, so a's text contains b's.
    const std::string bText = "CoroutineClass{(ID:" + std::to_string(b->ID) +
                              " / track:4)B}, delayed by{null} : finished(False)";
    EXPECT_EQ(b->ToString(), bText);
    EXPECT_EQ(a->ToString(), "CoroutineClass{(ID:" + std::to_string(a->ID) +
                                 " / track:0)A}, delayed by{" + bText + "} : finished(False)");
    EXPECT_EQ(a->ID, b->ID + 1);
    // The separator follows each task, the last one included. With a track given, only tasks of
    // that track are listed: track 4 leaves out a, which is on the default track 0.
    const std::string sep = "\n" + std::string(41, '-') + "\n";
    EXPECT_EQ(S().ToString(), "scCoroutineNew[\n" + bText + sep + a->ToString() + sep + "\n]" +
                                  std::string(38, '-'));
    EXPECT_EQ(S().ToString(4), "scCoroutineNew[\n" + bText + sep + "\n]" + std::string(38, '-'));
    // Without a description of its own, a routine is named after its function.
    auto named = S().Begin(NextTicks(log, "n", 1));
    // Only the end of the name is matched, because the text before it depends on how the signature
    // spells the unnamed namespace.
    EXPECT_NE(named->ToString().find("NextTicks}"), std::string::npos) << named->ToString();
}

// The name a routine gets from its function's signature, as each compiler writes it.
TEST(RoutineNameTest, ShortFunctionNameOfEachCompilersSignature) {
    // The return type and the parameter list are cut off. In the third row the first parenthesis
    // belongs to the namespace and not to the parameters, so cutting there would lose the name;
    // that spelling is also turned into the braces of the second row. An empty signature falls
    // back to "Routine".
    const std::pair<const char*, const char*> cases[] = {
        {"Vesk::Routine ns::Body(int)", "ns::Body"},
        {"Vesk::Routine {anonymous}::NextTicks(Log&, std::string, int)", "{anonymous}::NextTicks"},
        {"Vesk::Routine (anonymous namespace)::NextTicks(Log &, std::string, int)",
         "{anonymous}::NextTicks"},
        {"", "Routine"},
    };
    for (const auto& [signature, name] : cases) {
        EXPECT_EQ(Vesk::detail::ShortFunctionName(signature), name) << signature;
    }
}

TEST_F(SchedulerTest, CWaitCountsFrameTimeAndHoldsWhilePaused) {
    engine::Time::SetTimeScale(15);  // 0.25 s per frame
    // Runs a frame first so that the frame time is already 0.25 when ForSeconds takes its first
    // step.
    Frames(1);
    auto wait = CWait::ForSeconds(1);  // counts 0.25 in its first step
    Frames(1);                         // the tick it started in
    int steps = 1;
    // The limit of 20 keeps a wait that does not end from hanging the test; it then fails on the
    // step count.
    while (wait->br && steps < 20) {
        Frames(1);
        ++steps;
    }
    // 0.25, 0.5, 0.75, 1.0, 1.25 counted; the sixth step finds 1.25 > 1.
    EXPECT_EQ(steps, 6);

    GameObject* pauseObject = GameObject::Create("pause");
    auto* pause = pauseObject->AddComponent<scPause>();
    pause->SetPAUSED(true);
    CWait held(0.5f), ignoring(0.5f);
    ignoring.IgnorePause = true;
    // Asking is what advances the timer: one IsExpired call adds the current frame time, 0.25,
    // unless the game is paused and IgnorePause is off. Calling it twice in a frame would count
    // that frame twice.
    EXPECT_FALSE(held.IsExpired());
    EXPECT_FALSE(ignoring.IsExpired());
    EXPECT_EQ(held.Flowed(), 0.0f);
    EXPECT_EQ(ignoring.Flowed(), 0.25f);
    pause->SetPAUSED(false);
    // NotYet counts time too, so after this one call held has flowed 0.25 of its 0.5 and is still
    // waiting.
    EXPECT_FALSE(held.NotYet() == false);
    EXPECT_EQ(held.Flowed(), 0.25f);
}

TEST_F(SchedulerTest, CWaitRatios) {
    CWait w(2);
    // 0.5 of 2 gives a ratio of 0.25 and leaves 1.5, a ratio of 0.75. The Sin and 1MinusCos forms
    // map the ratio onto a quarter turn, while SinToPI maps it onto a half turn and so rises and
    // falls again.
    w.SetFlowed(0.5f);
    EXPECT_FLOAT_EQ(w.FlowedRatio(), 0.25f);
    EXPECT_FLOAT_EQ(w.FlowedRatioSin(), std::sin(0.25f * 3.14159265f / 2));
    EXPECT_FLOAT_EQ(w.FlowedRatio1MinusCos(), 1 - std::cos(0.25f * 3.14159265f / 2));
    EXPECT_FLOAT_EQ(w.FlowedRatioSinToPI(), std::sin(0.25f * 3.14159265f));
    EXPECT_FLOAT_EQ(w.Left(), 1.5f);
    EXPECT_FLOAT_EQ(w.LeftRatio(), 0.75f);
    EXPECT_FLOAT_EQ(w.LeftRatioSin(), std::sin(0.75f * 3.14159265f / 2));
    EXPECT_FLOAT_EQ(w.LeftRatio1MinusCos(), 1 - std::cos(0.75f * 3.14159265f / 2));
    w.SetFlowed(3);
    EXPECT_FLOAT_EQ(w.FlowedRatio(), 1.0f) << "capped";
    // Past the limit the two ratios differ: with 3 of 2 flowed, the flowed ratio stops at 1 but
    // the left ratio is (2 - 3) / 2 = -0.5.
    EXPECT_FLOAT_EQ(w.LeftRatio(), -0.5f) << "not clamped";
    w.Reset(4);
    EXPECT_EQ(w.Flowed(), 0.0f);
    EXPECT_EQ(w.timelimit, 4.0f);
}

}  // namespace

// ---------------------------------------------------------------- group control from inside

namespace {

// Steps once in Begin, calls `act` in its first tick, then waits for the next tick forever.
Routine ActsInItsStep(std::function<void()>* act) {
    // Suspends once so that act runs inside a Tick, while the scheduler is walking its list, and
    // not inside Begin.
    co_yield nullptr;
    (*act)();
    for (;;) co_yield nullptr;
}

}  // namespace

struct InsideCase {
    const char* name;
    // What the acting task calls; the owner is the component every task here is tied to.
    std::function<void(scCoroutine&, engine::Component* owner, std::string* text)> call;
    bool endsSelfAndSiblings;
    bool pausesSelfAndSiblings;
    bool listsSelfAndSiblings;
};

// GoogleTest calls this to show a parameter; without it, a failing case would be printed as raw
// bytes instead of by name.
void PrintTo(const InsideCase& c, std::ostream* os) {
    *os << c.name;
}

class GroupFromInsideTest : public SchedulerTest,
                            public ::testing::WithParamInterface<InsideCase> {};

// A routine may stop or pause tasks from inside its step: its own list must be seen then too.
TEST_P(GroupFromInsideTest, ReachesTheActingTaskAndItsListSiblings) {
    const InsideCase& c = GetParam();
    GameObject* go = GameObject::Create("owner");
    auto* owner = go->AddComponent<Owner>();
    std::string text;
    std::function<void()> act = [&] { c.call(S(), owner, &text); };
    std::function<void()> nothing = [] {};
    auto before = S().Begin_Dangled(owner, ActsInItsStep(&nothing), WhenDangledNotAcitve::GoOn, 7);
    // Placed between two siblings, so a group call meets one task already stepped in this pass and
    // one still to come. All three share the owner and track 7, which lets one setup serve
    // owner-based and track-based calls.
    auto actor = S().Begin_Dangled(owner, ActsInItsStep(&act), WhenDangledNotAcitve::GoOn, 7);
    auto after = S().Begin_Dangled(owner, ActsInItsStep(&nothing), WhenDangledNotAcitve::GoOn, 7);
    FinishCurrentTick();
    S().Tick();  // every task passes its first wait; the actor acts
    for (const auto& t : {before, actor, after}) {
        EXPECT_EQ(!t->br, c.endsSelfAndSiblings) << c.name << " task " << t->ID;
        EXPECT_EQ(t->Suspend, c.pausesSelfAndSiblings) << c.name << " task " << t->ID;
        if (c.listsSelfAndSiblings) {
            // The space after the number ends the match, so ID 1 is not found inside "(ID:12 ".
            EXPECT_NE(text.find("(ID:" + std::to_string(t->ID) + " "), std::string::npos)
                << c.name << "\n"
                << text;
        }
    }
    // Ended tasks leave the registry only as a tick goes over them; paused and running ones must
    // still be filed exactly once.
    S().Tick();
    if (c.endsSelfAndSiblings) {
        EXPECT_EQ(S().FiledCount(), 0u) << c.name;
    } else {
        EXPECT_EQ(S().FiledCount(), 3u) << c.name << " nothing lost or filed twice";
    }
}

// Each row is one group call made by the middle task, with the state expected of all three
// afterwards. Pausing and then resuming in the same step must leave none suspended, which shows
// that the resume also finds the tasks just paused.
INSTANTIATE_TEST_SUITE_P(
    Calls, GroupFromInsideTest,
    ::testing::Values(
        InsideCase{"StopAll",
                   [](scCoroutine&, engine::Component*, std::string*) { scCoroutine::StopAll(); },
                   true, false, false},
        InsideCase{"StopAllTrack",
                   [](scCoroutine&, engine::Component*, std::string*) { scCoroutine::StopAll(7); },
                   true, false, false},
        InsideCase{"StopAllDangled",
                   [](scCoroutine& s, engine::Component* o, std::string*) {
                       s.StopAllDangledCoroutine(o);
                   },
                   true, false, false},
        InsideCase{"PauseAllDangled",
                   [](scCoroutine& s, engine::Component* o, std::string*) {
                       s.PauseAllDangledCoroutine(o);
                   },
                   false, true, false},
        InsideCase{"PauseThenResumeAllDangled",
                   [](scCoroutine& s, engine::Component* o, std::string*) {
                       s.PauseAllDangledCoroutine(o);
                       s.ResumeAllDangledCoroutine(o);
                   },
                   false, false, false},
        InsideCase{
            "ToString",
            [](scCoroutine& s, engine::Component*, std::string* text) { *text = s.ToString(); },
            false, false, true},
        InsideCase{
            "ToStringTrack",
            [](scCoroutine& s, engine::Component*, std::string* text) { *text = s.ToString(7); },
            false, false, true}),
    [](const ::testing::TestParamInfo<InsideCase>& info) { return std::string(info.param.name); });

TEST_F(SchedulerTest, WaitersOfAnEndedTaskSeeGroupControlFromInside) {
    // The first waiter woken in a pass stops everything: the ended task's other waiters too.
    Log log;
    CoroutineClassPtr b = S().Begin(NextTicks(log, "b", 1));
    std::function<void()> stop = [] { scCoroutine::StopAll(); };
    // The lambda is a temporary that is gone after this statement. It captures nothing and gets
    // its data as parameters, which the coroutine frame keeps, so the later steps stay valid.
    auto stopper = S().Begin([](CoroutineClassPtr* on, std::function<void()>* f) -> Routine {
        co_yield *on;
        (*f)();
        for (;;) co_yield nullptr;
    }(&b, &stop));
    // Waits on b behind the stopper, so it is woken second. If the stop missed tasks already
    // released for this pass, "c-after" would appear in the log.
    auto sibling = S().Begin(WaitOn(log, "c", &b));
    log.clear();
    S().Tick();
    S().Tick();  // b ends; its waiters run in this pass
    EXPECT_EQ(log, (Log{"b-end"})) << "the sibling was stopped before its step";
    EXPECT_FALSE(stopper->br);
    EXPECT_FALSE(sibling->br);
}
