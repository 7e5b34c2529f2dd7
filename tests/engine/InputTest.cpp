/*
 * Checks that queued input reaches game code frame by frame and that a text script can replay it.
 * Events wait in a queue until BeginFrame turns them into the state that the getters report for
 * that frame, so a test feeds or queues first, then begins the frame, then steps the world. Input
 * and world are both global and are reset around each test.
 */
#include <gtest/gtest.h>

#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"

using namespace engine;

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        Input::Reset();
    }
    void TearDown() override {
        World::Get().Reset();
        Input::Reset();
    }
};

TEST_F(InputTest, TapShorterThanAFrameIsNotLost) {
    // Both events arrive before one BeginFrame. The press shows in the first frame and the release
    // is held for the second, so code that polls once a frame sees both.
    Input::Queue({InputEvent::Type::Down, 0, {100, 200}, {}});
    Input::Queue({InputEvent::Type::Up, 0, {100, 200}, {}});
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::MousePosition(), (Vector2{100, 200}));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Input::BeginFrame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, ScriptParsesEveryEventAndReportsBadLines) {
    auto script = InputScript::Parse(
        "# a comment\n"
        "0 tap 360 640\n"
        "5 down 1 2   # trailing comment\n"
        "6 move 3 4\n"
        "7 up 3 4\n"
        "8 key space\n"
        "9 key-down escape\n"
        "10 key-up escape\n"
        "11 press StartButton\n"
        "12 focus-lost\n");
    ASSERT_TRUE(script);
    // Nine event lines give eleven events, as tap and key each stand for a press and a release.
    EXPECT_EQ(script->EventCount(), 11u);
    EXPECT_EQ(script->LastFrame(), 12);

    const std::pair<const char*, const char*> bad[] = {
        {"x tap 1 2", "line 1: bad frame"},
        {"0 tap 1", "line 1: tap needs X Y"},
        {"\n3 jump", "line 2: unknown event"},
        {"4 key", "line 1: key needs a key name"},
    };
    for (auto [text, why] : bad) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(text, &error));
        EXPECT_NE(error.find(why), std::string::npos) << error;
    }
}

// Counts taps and draws random numbers on each, so the run depends on input and seed.
class TapCounter : public Behaviour {
public:
    std::vector<int> draws;
    void Update() override {
        if (Input::GetMouseButtonDown(0)) draws.push_back(Random::Range(0, 1000));
        if (Input::GetKeyDown("space")) draws.push_back(-1);
    }
};

TEST_F(InputTest, ScriptReplayedTwiceGivesIdenticalRuns) {
    auto script = InputScript::Parse("2 tap 10 10\n3 tap 20 20\n9 key space\n15 tap 5 5\n");
    ASSERT_TRUE(script);
    auto run = [&] {
        World::Get().Reset();
        Input::Reset();
        // Seeding again inside the run makes the draws repeat; without it the second run would
        // carry on from the first one's random state.
        Random::InitState(42);
        TapCounter* counter = nullptr;
        World::Get().Build("Counter", [&](GameObject& o) { counter = o.AddComponent<TapCounter>(); });
        for (int64_t frame = 0; frame < 20; ++frame) {
            script->Feed(frame);
            Input::BeginFrame();
            World::Get().Step();
        }
        return counter->draws;
    };
    auto first = run();
    auto second = run();
    // Three taps and one key press give four entries; twenty frames leave room for the last tap at
    // frame 15.
    EXPECT_EQ(first.size(), 4u);
    EXPECT_EQ(first, second);
}
