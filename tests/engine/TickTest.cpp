// The loop's tick: n logic frames at a time, or a held frame in which only the marked subtrees
// step and game time stands still (a watched replay's x2, x4 and pause).
#include <gtest/gtest.h>

#include "engine/Time.h"
#include "engine/World.h"

using namespace engine;

namespace {

// Counts the calls the world makes to it, so a test can tell how many frames stepped it. Apart
// from starts, the tests compare these counts with values taken earlier.
class Counter : public Behaviour {
public:
    int starts = 0, updates = 0, lateUpdates = 0, resumed = 0;
    void Start() override { ++starts; }
    void Update() override { ++updates; }
    void LateUpdate() override { ++lateUpdates; }
    // Never finishes: resumed goes up once when the body first runs and once after each wait, so
    // its growth is the number of frames that resumed it.
    Coroutine EveryFrame() {
        for (;;) {
            ++resumed;
            co_await NextFrame{};
        }
    }
};

class TickTest : public ::testing::Test {
protected:
    void SetUp() override { World::Get().Reset(); }
    void TearDown() override { World::Get().Reset(); }

    // The counter is set inside the build callback and returned afterwards, so it relies on Build
    // running the callback before it returns.
    Counter* Make(const char* name, bool runsWhileHeld) {
        Counter* c = nullptr;
        World::Get().Build(name, [&](GameObject& o) {
            o.SetRunsWhileHeld(runsWhileHeld);
            // On a child: the mark covers the subtree.
            c = GameObject::Create("Child", &o)->AddComponent<Counter>();
        });
        return c;
    }
};

TEST_F(TickTest, ATickRunsAsManyFramesAsItIsSetTo) {
    Counter* c = Make("A", false);
    World& world = World::Get();
    // Both baselines are taken anew for each setting, so the passes do not add up: with 4, a
    // single Tick must raise each count by exactly 4.
    for (int frames : {1, 2, 4}) {
        world.SetTickFrames(frames);
        int before = c->updates;
        int64_t frame = Time::FrameCount();
        world.Tick();
        EXPECT_EQ(c->updates - before, frames);
        EXPECT_EQ(Time::FrameCount() - frame, frames);
    }
    world.Reset();
    EXPECT_EQ(world.TickFrames(), 1);
}

TEST_F(TickTest, AHeldFrameStepsOnlyTheMarkedSubtreesAndGameTimeStandsStill) {
    World& world = World::Get();
    Counter* held = Make("Sim", false);
    Counter* live = Make("Controls", true);
    // One ordinary tick first, so that both counters are already running when the baselines are
    // taken.
    world.Tick();
    held->StartCoroutine(held->EveryFrame());
    live->StartCoroutine(live->EveryFrame());
    struct Counts {
        int updates, lateUpdates, resumed;
    };
    // Read after the coroutines are started, so a first run made by StartCoroutine itself does not
    // count towards the differences below.
    const Counts heldBefore{held->updates, held->lateUpdates, held->resumed};
    const Counts liveBefore{live->updates, live->lateUpdates, live->resumed};
    const double elapsed = Time::Elapsed(), realtime = Time::RealtimeSinceStartup();
    int hooks = 0;
    world.AddHook(FramePhase::BeginStep, [&] { ++hooks; });

    world.SetTickFrames(0);
    // Made while held: it waits for a frame that steps it to start.
    Counter* late = Make("Late", false);
    for (int i = 0; i < 10; ++i) world.Tick();
    EXPECT_EQ(held->updates, heldBefore.updates);
    EXPECT_EQ(held->lateUpdates, heldBefore.lateUpdates);
    EXPECT_EQ(held->resumed, heldBefore.resumed);
    EXPECT_EQ(late->starts, 0);
    EXPECT_EQ(hooks, 0);
    EXPECT_EQ(live->updates, liveBefore.updates + 10);
    EXPECT_EQ(live->lateUpdates, liveBefore.lateUpdates + 10);
    EXPECT_EQ(live->resumed, liveBefore.resumed + 10);
    // Compared exactly, without a tolerance: ten held ticks must not move game time at all, while
    // real time must have moved on.
    EXPECT_EQ(Time::Elapsed(), elapsed);
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
    EXPECT_GT(Time::RealtimeSinceStartup(), realtime);

    world.SetTickFrames(1);
    // One normal frame adds exactly one to the held counts; the ten ticks missed are not made up.
    world.Tick();
    EXPECT_EQ(held->updates, heldBefore.updates + 1);
    EXPECT_EQ(held->resumed, heldBefore.resumed + 1);
    EXPECT_EQ(late->starts, 1);
    EXPECT_EQ(hooks, 1);
    EXPECT_FLOAT_EQ(float(Time::Elapsed() - elapsed), Time::kFixedStep);
}

}  // namespace
