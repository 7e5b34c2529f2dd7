// What the run screen tells the player beyond the numbers: when a tap will jump off the saucer,
// and what the share button did.
#include "RunSceneFixture.h"
#include "content/kit/Notice.h"
#include "content/kit/Toast.h"
#include "content/runscreen/SaucerPrompt.h"
#include "run/UFOObject.h"

namespace {

using content::kit::Notice;
using content::kit::Toast;
using content::runscreen::SaucerPrompt;
using Phase = SaucerPrompt::Phase;

class RunScreenFeedback : public RunScene {
protected:
    // A missing prompt object reads as Hidden, so the Hidden checks alone do not show that a
    // SaucerPrompt exists; the Wait and Tap checks do.
    Phase Prompt() const {
        auto* p = engine::World::Get().FindObjectOfType<SaucerPrompt>();
        return p ? p->Shown() : Phase::Hidden;
    }
};

TEST_F(RunScreenFeedback, TheSaucerPromptAsksForTheTapExactlyWhenATapWouldJump) {
    prefs.Store().SetInt("ShowTutorial", 1);
    Load();
    Step(kCountdownFrames);
    EXPECT_EQ(Prompt(), Phase::Hidden) << "waiting for the start button: its own prompt shows";
    Press("StartButton");
    ASSERT_EQ(player()->GetState(), Player::State::STATE_ENTER);
    // Ride on without tapping: the prompt follows the player's own rule frame by frame.
    int waitFrames = 0, tapFrames = 0;
    // The cap of 400 frames ends the ride even if the player never leaves STATE_ENTER. The state
    // is tested again after the step because that very step can end it, and then neither Wait nor
    // Tap is due.
    for (int i = 0; i < 400 && player()->GetState() == Player::State::STATE_ENTER; ++i) {
        Step();
        if (player()->GetState() != Player::State::STATE_ENTER) break;
        bool willJump = SaucerPrompt::TapWillJump();
        EXPECT_EQ(Prompt(), willJump ? Phase::Tap : Phase::Wait) << "frame " << i;
        (willJump ? tapFrames : waitFrames)++;
    }
    EXPECT_GT(tapFrames, 0);
    // A tap while the prompt asks for it jumps.
    prefs.Store().DeleteAll();
    // The ride above ran on without a tap, so a second one is set up inside the same test. The
    // store has just been emptied, which is why ShowTutorial is written again.
    SetUp();
    prefs.Store().SetInt("ShowTutorial", 1);
    Load();
    Step(kCountdownFrames);
    Press("StartButton");
    Step();
    // Wait or Tap will do here; what matters is that something shows, so that Hidden under the
    // pause is a real change.
    EXPECT_NE(Prompt(), Phase::Hidden);
    ui()->PauseGame();
    Step();
    EXPECT_EQ(Prompt(), Phase::Hidden) << "the pause panel has the screen";
    // The second call lifts the pause; otherwise the loop below would never see Tap.
    ui()->PauseGame();
    for (int i = 0; i < 400 && Prompt() != Phase::Tap; ++i) Step();
    // Tells a prompt that reached Tap from a loop that ran out of frames. The tap follows with no
    // step between, while the prompt still asks for it.
    ASSERT_EQ(Prompt(), Phase::Tap);
    Tap();
    EXPECT_EQ(player()->GetState(), Player::State::STATE_JUMPING);
    Step();
    EXPECT_EQ(Prompt(), Phase::Hidden);
}

TEST_F(RunScreenFeedback, ShareExplainsItselfTheFirstTimeThenSaysWhatItDid) {
    StartRiding();
    player()->TotalJump = 3;
    manager()->UseContinue = true;
    player()->DoDead();
    ASSERT_TRUE(Shown(ui()->RetryObj));
    Step(45);

    Press("Btn_Share");
    Step(20);
    ASSERT_NE(Notice::Current(), nullptr) << "the first press explains instead of asking silently";
    EXPECT_EQ(Notice::Current()->Title(), "Share your climb");
    // Showing the notice must not record anything yet: the value turns to 1 only after its OK
    // button.
    EXPECT_EQ(prefs.Store().GetInt("DevicePermission_android.permission.WRITE_EXTERNAL_STORAGE"),
              0);
    Press(Notice::kOkButton);
    Step(20);
    EXPECT_EQ(Notice::Current(), nullptr);
    EXPECT_EQ(prefs.Store().GetInt("DevicePermission_android.permission.WRITE_EXTERNAL_STORAGE"),
              1);
    ASSERT_NE(Toast::Current(), nullptr) << "the OK also shares, and says how it went";
    // Copied, because this toast has gone by the time its text is compared with the second one.
    // Either outcome passes, but both shares must report the same.
    std::string first = Toast::Current()->Text();
    EXPECT_TRUE(first == "Picture ready to share — opened its folder" ||
                first == "The picture could not be saved")
        << first;

    // Waits until the first toast is gone, so the one found after the next press must come from
    // that press.
    Step(240);
    EXPECT_EQ(Toast::Current(), nullptr);
    Press("Btn_Share");
    Step(10);
    EXPECT_EQ(Notice::Current(), nullptr) << "explained once";
    ASSERT_NE(Toast::Current(), nullptr);
    EXPECT_EQ(Toast::Current()->Text(), first);
}

}  // namespace
