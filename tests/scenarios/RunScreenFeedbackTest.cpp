// What the run screen tells the player beyond the numbers: when a tap will jump off the saucer,
// and what the share button did.
#include "RunSceneFixture.h"
#include "content/kit/Notice.h"
#include "content/kit/Toast.h"
#include "content/runscreen/SaucerPrompt.h"
#include "effects/UIAttachBone.h"
#include "engine/Camera.h"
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
    EXPECT_EQ(prefs.Store().GetInt("DevicePermission_android.permission.WRITE_EXTERNAL_STORAGE"),
              0);
    Press(Notice::kOkButton);
    Step(20);
    EXPECT_EQ(Notice::Current(), nullptr);
    EXPECT_EQ(prefs.Store().GetInt("DevicePermission_android.permission.WRITE_EXTERNAL_STORAGE"),
              1);
    ASSERT_NE(Toast::Current(), nullptr) << "the OK also shares, and says how it went";
    std::string first = Toast::Current()->Text();
    // Headless nothing can open the picture's folder: it never claims it did.
    EXPECT_TRUE(first == "Picture saved in the game's data folder" ||
                first == "The picture could not be saved")
        << first;

    Step(240);
    EXPECT_EQ(Toast::Current(), nullptr);
    Press("Btn_Share");
    Step(10);
    EXPECT_EQ(Notice::Current(), nullptr) << "explained once";
    ASSERT_NE(Toast::Current(), nullptr);
    EXPECT_EQ(Toast::Current()->Text(), first);
}

// Rectangle of every widget under an object, in world units.
struct WorldRect {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    bool Overlaps(const WorldRect& o) const {
        return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
};
WorldRect RectUnder(engine::GameObject* o) {
    WorldRect r;
    for (ui::UIWidget* w : o->GetComponentsInChildren<ui::UIWidget>()) {
        for (const auto& c : w->WorldCorners()) {
            r.x0 = std::min(r.x0, c.x), r.x1 = std::max(r.x1, c.x);
            r.y0 = std::min(r.y0, c.y), r.y1 = std::max(r.y1, c.y);
        }
    }
    return r;
}

// An edge jump's "EDGE!" rides above the character's head; where the head carries it into the
// combo count, it shows under the count so that both can be read.
TEST_F(RunScreenFeedback, TheEdgeShoutNeverCoversTheComboCount) {
    StartRiding();
    ui()->SetComboUIEffect(3);
    Step(20);  // past the combo label's pop
    auto* bone = player()->gameObject().GetComponentInChildren<UIAttachBone>();
    ASSERT_NE(bone, nullptr);
    bone->ActiveAttachedUI(true);
    engine::GameObject* shout = bone->AttachedUIObjInstance.Get();
    ASSERT_NE(shout, nullptr);
    engine::GameObject* combo = Util::FindChild(ui()->ComboEffectUI.Get(), "Label");
    ASSERT_TRUE(combo && combo->ActiveInHierarchy());
    // Put the head where the combo label is on screen, then a little to each side.
    engine::Camera* scene = engine::Camera::Main();
    engine::Camera* uiCamera = ui::UICamera::MainCamera();
    engine::Vector3 comboViewport = uiCamera->WorldToViewportPoint(combo->transform().Position());
    player()->bPause = true;  // the character stays where it is put
    for (float dx : {0.0f, -0.06f, 0.06f}) {
        engine::Vector3 target =
            scene->ViewportToWorldPoint({comboViewport.x + dx, comboViewport.y, comboViewport.z});
        engine::Vector3 offset = bone->transform().Position() - player()->transform().Position();
        engine::Vector3 at = player()->transform().Position();
        player()->transform().SetPosition({target.x - offset.x, target.y - offset.y, at.z});
        Step();
        ASSERT_TRUE(shout->ActiveInHierarchy());
        EXPECT_FALSE(RectUnder(shout).Overlaps(RectUnder(combo))) << dx;
    }
}

// The result card praises a climb, and encourages after a run that never left the ground.
TEST_F(RunScreenFeedback, TheResultTitleFitsTheHeightClimbed) {
    struct Case {
        float height;
        const char* title;
    };
    for (Case c : {Case{0, "Give it another go!"}, Case{3, "Nice climb!"}}) {
        prefs.Store().DeleteAll();
        SetUp();
        StartRiding();
        player()->TotalJump = c.height;
        manager()->UseContinue = true;
        player()->DoDead();
        ASSERT_TRUE(Shown(ui()->RetryObj));
        Step(2);
        EXPECT_EQ(LabelText(Util::FindChild(ui()->RetryObj.Get(), "Title")), c.title) << c.height;
    }
}

}  // namespace
