/*
 * Feeds input events, directly or from a text script, and checks what game code sees frame by
 * frame. Events wait in a queue until BeginFrame turns them into the state that the button, key,
 * touch and text queries report; a script's Feed queues the events of one frame number. The order
 * in each frame is therefore feed, BeginFrame, then the world's step. Queue and state are shared
 * by the whole process, so the fixture resets them before and after each test.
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
    Input::Queue({InputEvent::Type::Down, 0, {100, 200}, {}});
    // Press and release arrive before the same frame. The press shows in the first frame, the
    // release is held over to the second, and by the third no touch is left.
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
        "12 focus-lost\n"
        "13 text Ann  Lee # a comment\n"
        "14 compose 하\n"
        "15 compose\n");
    ASSERT_TRUE(script);
    // Twelve command lines give fourteen events: the count is of events, not of lines.
    EXPECT_EQ(script->EventCount(), 14u);
    // The last line shows that compose may stand without text, while text with nothing after it is
    // rejected below.
    EXPECT_EQ(script->LastFrame(), 15);

    const std::pair<const char*, const char*> bad[] = {
        {"x tap 1 2", "line 1: bad frame"},
        {"0 tap 1", "line 1: tap needs X Y"},
        {"\n3 jump", "line 2: unknown event"},
        {"4 key", "line 1: key needs a key name"},
        {"5 text   ", "line 1: text needs something to type"},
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
        // Random::Range(0, 1000) gives no negative number, so -1 marks a key press unmistakably
        // among the draws.
        if (Input::GetKeyDown("space")) draws.push_back(-1);
    }
};

TEST_F(InputTest, ScriptReplayedTwiceGivesIdenticalRuns) {
    auto script = InputScript::Parse("2 tap 10 10\n3 tap 20 20\n9 key space\n15 tap 5 5\n");
    ASSERT_TRUE(script);
    auto run = [&] {
        // Both runs must start alike: an empty world, no input left over and the same seed.
        // Without the seed the second run would go on from where the first left the random
        // sequence.
        World::Get().Reset();
        Input::Reset();
        Random::InitState(42);
        TapCounter* counter = nullptr;
        World::Get().Build("Counter",
                           [&](GameObject& o) { counter = o.AddComponent<TapCounter>(); });
        for (int64_t frame = 0; frame < 20; ++frame) {
            // Feed comes before BeginFrame so that the events count for this frame, and Step comes
            // last so that Update sees them.
            script->Feed(frame);
            Input::BeginFrame();
            World::Get().Step();
        }
        // The list is returned as a copy, because the next run's reset destroys the counter.
        return counter->draws;
    };
    auto first = run();
    auto second = run();
    // Three taps and one key press make four entries. The size check matters because two empty
    // runs would also be equal.
    EXPECT_EQ(first.size(), 4u);
    EXPECT_EQ(first, second);
}

// Typing arrives as one ordered stream per frame: text and editing keys as they came, the
// spaces of a scripted line kept, a repeated Backspace counted each time, other keys left out.
TEST_F(InputTest, TypingIsOneOrderedStreamOfTextAndEditingKeys) {
    auto script = InputScript::Parse("1 text Ann  Lee \n1 key backspace\n1 text é\n1 key w\n");
    ASSERT_TRUE(script);
    Input::BeginFrame();
    EXPECT_TRUE(Input::TextEntries().empty());
    script->Feed(1);
    // Queued after the script's events for the frame, so these repeats come last in the stream.
    Input::Queue({InputEvent::Type::KeyRepeat, 0, {}, "backspace"});
    Input::Queue({InputEvent::Type::KeyRepeat, 0, {}, "w"});
    Input::BeginFrame();
    const auto& typed = Input::TextEntries();
    // Two texts and two backspaces make four entries; the pressed w and its repeat are left out.
    ASSERT_EQ(typed.size(), 4u);
    EXPECT_FALSE(typed[0].key);
    EXPECT_EQ(typed[0].value, "Ann  Lee ");
    EXPECT_TRUE(typed[1].key);
    EXPECT_EQ(typed[1].value, "backspace");
    EXPECT_EQ(typed[2].value, "é");
    EXPECT_TRUE(typed[3].key);
    EXPECT_EQ(typed[3].value, "backspace");
    EXPECT_TRUE(Input::GetKeyDown("w"));  // still a key for whoever wants keys
    // Typed entries last one frame, so a frame without new events clears them.
    Input::BeginFrame();
    EXPECT_TRUE(Input::TextEntries().empty());
}
