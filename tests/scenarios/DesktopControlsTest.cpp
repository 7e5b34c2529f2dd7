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
        GameContext::Reset();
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

// Back closes the run's topmost window as its own way out does: the "How to play" card as
// "Got it!" (and it counts as seen), the continue offer as "No thanks", the result card by
// leaving for the lobby.
TEST_F(DesktopControls, BackClosesTheTutorialTheContinueOfferAndTheResultCard) {
    Load();
    ASSERT_TRUE(Shown(ui()->TutorialUI));
    Key("escape");
    Step(20);
    EXPECT_FALSE(Shown(ui()->TutorialUI));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ShowTutorial"), 1);
    Step(kCountdownFrames);
    EXPECT_TRUE(Shown("Tutorial_Jump")) << "the run goes on to its start";

    Press("StartButton");
    player()->TotalJump = 5;
    player()->DoDead();
    ASSERT_TRUE(Shown(ui()->ContinueUI));
    Key("escape");
    Step(20);
    EXPECT_FALSE(Shown(ui()->ContinueUI));
    EXPECT_TRUE(Shown(ui()->RetryObj));
    Step(45);
    Key("escape");
    Step();
    EXPECT_EQ(engine::World::Get().ActiveSceneName(), "Loby");
}
