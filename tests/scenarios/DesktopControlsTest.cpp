#include "content/kit/Notice.h"
#include "scenarios/RunSceneFixture.h"

using State = Player::State;

namespace {

class DesktopControls : public RunScene {
protected:
    void Key(const std::string& name) {
        engine::Input::Queue({engine::InputEvent::Type::KeyDown, 0, {}, name});
        Step();
        engine::Input::Queue({engine::InputEvent::Type::KeyUp, 0, {}, name});
        Step();
    }
    // The rider put down in the middle of a wide block, walking.
    void StandOnABlock() {
        engine::GameObject* block = SomeBlock();
        ASSERT_NE(block, nullptr);
        StandOn(block, 0.5f);
        Step();
        ASSERT_EQ(player()->GetState(), State::STATE_GROUND);
    }
};

}  // namespace

// Up, W, Enter and the gamepad's south button jump as a tap does; space keeps reversing the
// walk and does not jump.
TEST_F(DesktopControls, JumpKeysJumpAndSpaceReversesTheWalk) {
    for (const char* key : {"up", "w", "return", "keypad enter", "gamepad a"}) {
        SCOPED_TRACE(key);
        StartRiding();
        StandOnABlock();
        engine::Input::Queue({engine::InputEvent::Type::KeyDown, 0, {}, key});
        Step();
        EXPECT_EQ(player()->GetState(), State::STATE_JUMPING);
        engine::World::Get().Reset();
        engine::Input::Reset();
        engine::Random::InitState(1234);  // the same column each time
    }
    StartRiding();
    StandOnABlock();
    float direction = player()->fMoveDir;
    engine::Input::Queue({engine::InputEvent::Type::KeyDown, 0, {}, "space"});
    Step();
    EXPECT_EQ(player()->GetState(), State::STATE_GROUND);
    EXPECT_EQ(player()->fMoveDir, -direction);
}

// Back (Escape, the gamepad's back button) pauses and resumes the climb; with a notice on
// screen it closes the notice and nothing else.
TEST_F(DesktopControls, BackClosesTheTopmostThingElsePausesOrResumes) {
    StartRiding();
    Step(3);
    Key("escape");
    EXPECT_TRUE(Shown(ui()->PauseUI));
    EXPECT_TRUE(player()->bPause);
    Key("gamepad back");
    EXPECT_FALSE(Shown(ui()->PauseUI));
    EXPECT_FALSE(player()->bPause);

    content::kit::Notice::Show("Title", "Body");
    Step(2);
    ASSERT_NE(content::kit::Notice::Current(), nullptr);
    Key("escape");
    Step(30);  // the fade-out
    EXPECT_EQ(content::kit::Notice::Current(), nullptr);
    EXPECT_FALSE(player()->bPause) << "the press went to the notice only";
    Key("escape");
    EXPECT_TRUE(player()->bPause);
}
