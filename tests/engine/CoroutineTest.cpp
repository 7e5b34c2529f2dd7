/*
 * Steps the world by hand and checks in which frame a coroutine resumes and that it dies with its
 * object. The routine logs each stage with the frame number, so the expected strings rely on the
 * fixture resetting the shared world, and its frame count, around each test.
 */
#include <gtest/gtest.h>

#include "engine/Time.h"
#include "engine/World.h"

using namespace engine;

class Ticker : public Behaviour {
public:
    std::vector<std::string> log;
    bool flag = false;
    Coroutine Routine() {
        log.push_back("begin@" + std::to_string(Time::FrameCount()));
        co_await NextFrame{};
        log.push_back("next@" + std::to_string(Time::FrameCount()));
        co_await WaitForSeconds{0.5f};
        log.push_back("half-second@" + std::to_string(Time::FrameCount()));
        // The predicate reads flag through this, so a test ends the wait by setting it between
        // steps.
        co_await WaitUntil{[this] { return flag; }};
        log.push_back("flag@" + std::to_string(Time::FrameCount()));
    }
};

class CoroutineTest : public ::testing::Test {
protected:
    void SetUp() override { World::Get().Reset(); }
    void TearDown() override { World::Get().Reset(); }
};

TEST_F(CoroutineTest, WaitsForFramesSecondsAndPredicates) {
    Ticker* t = nullptr;
    World::Get().Build("T", [&](GameObject& o) { t = o.AddComponent<Ticker>(); });
    World::Get().Step();  // frame 1
    // The routine runs to its first co_await inside this call, so its first entry already carries
    // frame 1.
    t->StartCoroutine(t->Routine());
    EXPECT_EQ(t->log, (std::vector<std::string>{"begin@1"}));
    World::Get().Step();  // frame 2
    EXPECT_EQ(t->log.back(), "next@2");
    // 0.5 s from frame 2 (t = 2/60) is t >= 32/60: frame 32.
    for (int i = 0; i < 29; ++i) World::Get().Step();
    EXPECT_EQ(t->log.size(), 2u);
    World::Get().Step();
    EXPECT_EQ(t->log.back(), "half-second@32");
    // Frame 33 passes with the flag still false, so the last entry must say 34.
    World::Get().Step();
    t->flag = true;
    World::Get().Step();
    EXPECT_EQ(t->log.back(), "flag@34");
}

TEST_F(CoroutineTest, StopsWithItsObject) {
    Ticker* t = nullptr;
    GameObject* o = World::Get().Build("T", [&](GameObject& g) { t = g.AddComponent<Ticker>(); });
    World::Get().Step();
    t->StartCoroutine(t->Routine());
    o->SetActive(false);
    // Switching the object back on must not revive the routine, so the log keeps its single begin
    // entry.
    o->SetActive(true);
    for (int i = 0; i < 5; ++i) World::Get().Step();
    EXPECT_EQ(t->log.size(), 1u) << "deactivation stopped it";

    t->StartCoroutine(t->Routine());
    World::Get().Destroy(o);
    World::Get().Step();
    World::Get().Step();  // must not resume a routine whose owner is gone (ASan would object)
}
