/*
 * Checks how an animator plays clips: when events fire, how states switch, how tracks ease between
 * keys, and how Rebind puts animated properties back. A test builds clips, puts them in a
 * controller as named states, and steps the world; the animator then moves its clip on by the
 * scaled frame time, sends events to the object's behaviours and writes the poses. At 60 frames a
 * second, expected frames follow from event times, and a time scale of 30 makes one frame last
 * half a second.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/IColorTarget.h"

using namespace engine;

namespace {

// Notes every animation event as "name@frame" and can react to one.
class EventProbe : public Behaviour {
public:
    std::vector<std::string> heard;
    // Optional; called after the event is noted, so a handler that switches state or turns the
    // object off cannot lose the entry.
    std::function<void(std::string_view)> onEvent;
    bool HandleEvent(std::string_view name) override {
        heard.push_back(std::string(name) + "@" + std::to_string(Time::FrameCount()));
        if (onEvent) onEvent(name);
        return true;
    }
};

// A minimal colour holder, which lets an alpha track be tested without any real graphic.
class Tint : public Component, public IColorTarget {
public:
    Color color = Color::White();
    Color GetAnimatedColor() const override { return color; }
    void SetAnimatedColor(Color c) override { color = c; }
};

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override { World::Get().Reset(); }
    void TearDown() override { World::Get().Reset(); }

    static void Steps(int n) {
        for (int i = 0; i < n; ++i) World::Get().Step();
    }

    // An object with a probe and an animator playing the given states (the first is default).
    Animator* Make(std::vector<std::shared_ptr<AnimationClip>> clips) {
        // Created outside any build, so the components are awake as soon as they are added and the
        // default state plays once the controller is set.
        GameObject* go = GameObject::Create("Model");
        probe = go->AddComponent<EventProbe>();
        auto controller = std::make_shared<AnimatorController>();
        for (auto& clip : clips) controller->AddState(clip->Name(), clip);
        auto* animator = go->AddComponent<Animator>();
        animator->SetController(controller);
        return animator;
    }

    // Points at the probe from the latest Make call. The world owns it, so it is stale after a
    // world reset until Make runs again.
    EventProbe* probe = nullptr;
};

TEST_F(AnimatorTest, EventsFireOnceInTheFrameThatReachesTheirTime) {
    auto clip = std::make_shared<AnimationClip>("Dead");
    clip->Event(0, "Begin").Event(0.26f, "Mid").Event(1, "DoDead");  // ends at 1 s
    Animator* animator = Make({clip});
    ASSERT_EQ(animator->CurrentStateName(), "Dead") << "the default state plays on enable";

    Steps(120);
    // 0.26 s is first reached in frame 16 (16 / 60 = 0.267), the end in frame 60.
    EXPECT_EQ(probe->heard, (std::vector<std::string>{"Begin@1", "Mid@16", "DoDead@60"}));
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 1);

    // The state has already ended, so Play must rewind it to the start and not merely carry on.
    animator->Play("Dead");  // restarting fires them again
    Steps(60);
    EXPECT_EQ(probe->heard.size(), 6u);
}

// One run of a single state. Its events are named E0, E1 and so on in time order, and each frame
// advances timeScale / 60 seconds.
struct StepCase {
    const char* what;
    bool loop;
    float length;
    std::vector<float> events;
    float timeScale;
    int frames;
    // Counted over the whole run. A 0.5 s loop played for 120 frames covers 2 s and passes 0.1,
    // 0.6, 1.1 and 1.6, so 4 fires. A 0.2 s loop in one 0.5 s frame passes 0.05, 0.25 and 0.45, so
    // 3.
    int expectedFires;
    bool playingAfter;
};

TEST_F(AnimatorTest, LargeStepsAndLoopsFireEveryCrossedEventInOrder) {
    const StepCase cases[] = {
        {"one half-second frame crosses three events",
         false,
         1,
         {0.1f, 0.3f, 0.45f},
         30,
         1,
         3,
         true},
        {"a state that ends fires nothing more", false, 1, {0.1f, 0.3f, 0.45f}, 30, 5, 3, false},
        {"a loop fires its event every loop", true, 0.5f, {0.1f}, 1, 120, 4, true},
        {"a loop crossed more than once in one frame fires each time",
         true,
         0.2f,
         {0.05f},
         30,
         1,
         3,
         true},
    };
    for (const auto& c : cases) {
        // Each case needs a clean world, or the previous animator would go on playing beside the
        // new one.
        World::Get().Reset();
        auto clip = std::make_shared<AnimationClip>("S", c.loop);
        clip->SetLength(c.length);
        for (size_t i = 0; i < c.events.size(); ++i)
            clip->Event(c.events[i], "E" + std::to_string(i));
        Animator* animator = Make({clip});
        Time::SetTimeScale(c.timeScale);
        Steps(c.frames);
        ASSERT_EQ(int(probe->heard.size()), c.expectedFires) << c.what;
        for (size_t i = 0; i < probe->heard.size(); ++i) {
            // The modulo makes the expected names start again with each loop, so this checks the
            // order and not just the count.
            std::string expected = "E" + std::to_string(i % c.events.size());
            EXPECT_EQ(probe->heard[i].substr(0, expected.size()), expected) << c.what << " #" << i;
        }
        EXPECT_EQ(animator->IsPlaying(), c.playingAfter) << c.what;
    }
}

TEST_F(AnimatorTest, StateSwitchedByAHandlerStopsTheRestOfThatFramesEvents) {
    auto a = std::make_shared<AnimationClip>("A");
    a->Event(0.1f, "First").Event(0.2f, "Second").SetLength(1);
    auto b = std::make_shared<AnimationClip>("B");
    b->Event(0, "BStart").SetLength(1);
    Animator* animator = Make({a, b});
    // The handler holds a handle rather than a raw pointer, so it does not depend on the fixture
    // to find the animator.
    Ref<Animator> ref(animator);
    probe->onEvent = [ref](std::string_view name) {
        if (name == "First") ref->Play("B");
    };
    Time::SetTimeScale(30);  // 0.5 s per frame: A's two events fall in one frame
    Steps(1);
    // The frame reaches 0.5 s, past Second at 0.2 s, yet Second must not fire because its state
    // was left at 0.1 s. The new state's event at time 0 waits for the next frame.
    EXPECT_EQ(probe->heard, (std::vector<std::string>{"First@1"}));
    EXPECT_EQ(animator->CurrentStateName(), "B");
    Steps(1);
    EXPECT_EQ(probe->heard, (std::vector<std::string>{"First@1", "BStart@2"}));
}

TEST_F(AnimatorTest, PlaySwitchesStatesAndAppliesThePoseAtOnce) {
    auto idle = std::make_shared<AnimationClip>("Idle", true);
    idle->PositionY("", {{0, 0}, {1, 1}});
    auto jump = std::make_shared<AnimationClip>("JumpUp");
    jump->PositionY("", {{0, 10}, {1, 20}});
    Animator* animator = Make({idle, jump});
    Transform& t = animator->transform();

    // Thirty frames are 0.5 s, halfway from 0 to 1.
    Steps(30);
    EXPECT_NEAR(t.LocalPosition().y, 0.5f, 1e-3);
    animator->Play("JumpUp");
    EXPECT_EQ(animator->CurrentStateName(), "JumpUp");
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0);
    EXPECT_FLOAT_EQ(t.LocalPosition().y, 10) << "pose of the new state without waiting a frame";

    // Starts the state halfway through, so the pose is 10 + 0.5 * (20 - 10) = 15 at once.
    animator->Play("JumpUp", 0.5f);
    EXPECT_FLOAT_EQ(t.LocalPosition().y, 15);

    LogCapture log;
    animator->Play("NoSuchState");
    // An unknown name leaves the current state alone and logs one entry.
    EXPECT_EQ(animator->CurrentStateName(), "JumpUp");
    EXPECT_EQ(log.Entries().size(), 1u);

    // A state asked for while the animator is off plays when it is switched on again.
    animator->SetEnabled(false);
    animator->Play("Idle");
    Steps(10);
    EXPECT_FLOAT_EQ(t.LocalPosition().y, 15) << "a disabled animator does not advance";
    animator->SetEnabled(true);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    // Height 0 is the first key of Idle, so the state starts from its beginning; the ten frames
    // spent switched off do not count.
    EXPECT_FLOAT_EQ(t.LocalPosition().y, 0);
}

TEST_F(AnimatorTest, TracksInterpolateByTheirEase) {
    struct Case {
        Ease ease;
        // Value at half time on a track from 0 to 10. The eased cases are quadratic: 0.5 * 0.5 *
        // 10 = 2.5 going in, and (1 - 0.25) * 10 = 7.5 going out. Step holds the first key until
        // the next one is reached.
        float atHalf;
    };
    const Case cases[] = {{Ease::Linear, 5},
                          {Ease::Step, 0},
                          {Ease::EaseIn, 2.5f},
                          {Ease::EaseOut, 7.5f},
                          {Ease::EaseInOut, 5}};
    for (const auto& c : cases) {
        AnimationClip clip("C");
        // The ease sits on the first key and shapes the stretch from that key to the next.
        clip.PositionX("", {{0, 0, c.ease}, {1, 10}});
        EXPECT_FLOAT_EQ(clip.Tracks()[0].Sample(0.5f)[0], c.atHalf) << int(c.ease);
        EXPECT_FLOAT_EQ(clip.Tracks()[0].Sample(1)[0], 10) << int(c.ease);
        EXPECT_FLOAT_EQ(clip.Tracks()[0].Sample(2)[0], 10) << "clamped after the last key";
    }
}

TEST_F(AnimatorTest, RebindRestoresEveryAnimatedPropertyToItsCapturedValue) {
    GameObject* go = GameObject::Create("Popup");
    GameObject* body = GameObject::Create("Body", go);
    GameObject* arm = GameObject::Create("Arm", body);
    body->transform().SetLocalPosition({1, 2, 0});
    arm->transform().SetLocalEulerAngles({0, 0, 30});
    auto* tint = arm->AddComponent<Tint>();
    tint->color = Color::Hex(0x336699);
    GameObject* badge = GameObject::Create("Badge", go);
    // Hidden before the animator exists, so the clip's switch to active is a change that Rebind
    // has to undo.
    badge->SetActive(false);

    auto clip = std::make_shared<AnimationClip>("Unpurchased character");
    clip->Position("Body", {{0, {1, 2, 0}}, {1, {5, 5, 0}}})
        .UniformScale("Body", {{0, 1}, {1, 3}})
        .RotationZ("Body/Arm", {{0, 30}, {1, 90}})
        .Alpha("Body/Arm", {{0, 1}, {1, 0}})
        .Active("Badge", {{0, true}})
        .Active("Body", {{0, true}, {0.5f, false}});
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Unpurchased character", clip).SetDefaultState("");
    auto* animator = go->AddComponent<Animator>();
    animator->SetController(controller);
    EXPECT_TRUE(animator->CurrentStateName().empty()) << "no default state: waits for Play";

    animator->Play("Unpurchased character");
    // Sixty frames reach 1 s, so the tracks stand at their last keys and Body has been off since
    // 0.5 s.
    Steps(60);
    EXPECT_FLOAT_EQ(body->transform().LocalPosition().x, 5);
    EXPECT_FLOAT_EQ(body->transform().LocalScale().y, 3);
    // Angles are compared with a tolerance, unlike the restored positions and scales below.
    EXPECT_NEAR(arm->transform().LocalEulerAngles().z, 90, 1e-3);
    EXPECT_FLOAT_EQ(tint->color.a, 0);
    EXPECT_FLOAT_EQ(tint->color.r, Color::Hex(0x336699).r) << "alpha track leaves the rest";
    EXPECT_TRUE(badge->ActiveSelf());
    EXPECT_FALSE(body->ActiveSelf());

    // Must restore both active flags, although the clip turned one object on and the other off,
    // and must reach Arm under the inactive Body.
    animator->Rebind();
    EXPECT_EQ(body->transform().LocalPosition(), Vector3(1, 2, 0));
    EXPECT_EQ(body->transform().LocalScale(), Vector3::One());
    EXPECT_NEAR(arm->transform().LocalEulerAngles().z, 30, 1e-3);
    EXPECT_EQ(tint->color, Color::Hex(0x336699));
    EXPECT_FALSE(badge->ActiveSelf());
    EXPECT_TRUE(body->ActiveSelf());

    animator->Play("Unpurchased character");  // the usual reset-then-play plays from the start
    // The clip's first alpha key is 1 and its Badge key is true, so both are applied by Play
    // itself, without a step.
    EXPECT_FLOAT_EQ(tint->color.a, 1);
    EXPECT_TRUE(badge->ActiveSelf());
}

TEST_F(AnimatorTest, ReactivatingTheObjectRestartsTheDefaultState) {
    auto countdown = std::make_shared<AnimationClip>("ReadyGo");
    countdown->Event(0.5f, "EndAni").SetLength(0.5f);
    Animator* animator = Make({countdown});
    GameObject& go = animator->gameObject();
    Ref<GameObject> ref(&go);
    // Turns the object off from inside its own event, while the animator is still handling that
    // frame.
    probe->onEvent = [ref](std::string_view) { ref->SetActive(false); };
    Steps(40);
    EXPECT_EQ(probe->heard, (std::vector<std::string>{"EndAni@30"}));
    go.SetActive(true);
    Steps(40);
    // The world counts on while the object is off, so it is switched on after frame 40. The state
    // restarts from zero and ends 30 frames later, at 70.
    EXPECT_EQ(probe->heard, (std::vector<std::string>{"EndAni@30", "EndAni@70"}));
}

}  // namespace
