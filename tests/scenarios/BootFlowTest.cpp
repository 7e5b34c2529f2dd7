/*
 * Follows the start of the game from Logo through Login to Loby by stepping a counted number of
 * frames and reading the active scene's name. The fixture activates its game services before a
 * scene is loaded, and a test sets their delay or next outcome before loading Login, because that
 * scene begins signing in by itself. What came of it is read from GPGSMng and from the label on
 * screen.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Input.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "lobby/LoginSignInView.h"
#include "lobby/UIManagerLogo.h"
#include "online/GPGSMng.h"
#include "platform/gameservices/LocalGameServices.h"
#include "ui/UICamera.h"
#include "ui/UILabel.h"

#include "SceneTest.h"

namespace {

using platform::gameservices::IGameServices;
using platform::gameservices::LocalGameServices;

// The logo and login scenes headless, with in-memory game services whose sign-in answers only
// after a chosen number of frames.
class BootFlow : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        services_ = std::make_shared<LocalGameServices>(LocalGameServices::Options{});
        IGameServices::Activate(services_);
    }
    // The scene goes first, while the services are still active; clearing them afterwards keeps
    // them from leaking into the next test.
    void TearDown() override {
        SceneTest::TearDown();
        IGameServices::Activate(nullptr);
    }
    static const std::string& Scene() { return engine::World::Get().ActiveSceneName(); }
    std::string SignInText() const {
        auto* o = engine::World::Get().Find("Label_SignIn");
        // A missing label becomes a readable mismatch instead of a null dereference.
        return o ? o->GetComponent<ui::UILabel>()->Text() : "<none>";
    }

    std::shared_ptr<LocalGameServices> services_;
    engine::ScopedPreferenceStore prefs_{std::make_shared<engine::PreferenceStore>()};
};

TEST_F(BootFlow, LogoWithNoWaitAsksForLoginOnItsFirstFrame) {
    ASSERT_TRUE(engine::World::Get().LoadSceneImmediate("Logo"));
    engine::World::Get().FindObjectOfType<UIManagerLogo>()->WaitTime = 0;
    Step();
    EXPECT_EQ(Scene(), "Login");
}

TEST_F(BootFlow, LogoStaysForItsWaitThenMovesOn) {
    ASSERT_TRUE(engine::World::Get().LoadSceneImmediate("Logo"));
    float wait = engine::World::Get().FindObjectOfType<UIManagerLogo>()->WaitTime;
    ASSERT_GT(wait, 0.5f);
    // At 60 steps a second this stops two frames short of the wait, and the four below end two
    // frames past it. A wait of 2 seconds would be checked at frames 118 and 122.
    Step(int(wait * 60) - 2);
    EXPECT_EQ(Scene(), "Logo");
    Step(4);
    EXPECT_EQ(Scene(), "Login");
}

TEST_F(BootFlow, StartBeforeTheSignInHasAnsweredStillEntersTheLobby) {
    // 600 frames is far beyond the few stepped here, so the sign-in is still pending when Start is
    // pressed.
    services_->SetCompletionDelayFrames(600);
    ASSERT_TRUE(engine::World::Get().LoadSceneImmediate("Login"));
    Step(2);
    ASSERT_TRUE(GPGSMng::GetInstance().IsSigningIn());
    EXPECT_EQ(SignInText(), "Signing in…");
    Press("Btn_Start");
    EXPECT_EQ(Scene(), "Loby");
    EXPECT_FALSE(GPGSMng::GetInstance().HasAccount());
}

TEST_F(BootFlow, TheSignInLineFollowsTheAnswer) {
    // The outcome applies to one attempt: the scene's own sign-in uses it up, and the later press
    // succeeds without further setup.
    services_->SetNextSignInOutcome(LocalGameServices::SignInOutcome::Cancel);
    ASSERT_TRUE(engine::World::Get().LoadSceneImmediate("Login"));
    Step(4);
    EXPECT_EQ(SignInText(), "Not signed in");
    ASSERT_NE(engine::World::Get().Find("Btn_SignIn"), nullptr);

    Press("Btn_SignIn");
    Step(2);
    EXPECT_TRUE(GPGSMng::GetInstance().HasAccount());
    EXPECT_EQ(SignInText(), "Signed in as " + GPGSMng::GetInstance().GetNameGPGS());
    EXPECT_EQ(engine::World::Get().Find("Btn_SignIn"), nullptr);  // hidden once signed in
}

}  // namespace
