// The platform's screens opened from the run screen's own buttons, over its retry panel.
#include <memory>

#include "content/gameservices/GameServicesScreen.h"
#include "content/gameservices/GameServicesText.h"
#include "online/GPGSMng.h"
#include "platform/OnlineSettings.h"
#include "platform/gameservices/LocalGameServices.h"
#include "scenarios/RunSceneFixture.h"

using content::gameservices::GameServicesScreen;
using platform::gameservices::IGameServices;
using platform::gameservices::LocalGameServices;

// Adds the local game service and the overlay's presenter to the run scene, so the scene's own
// buttons can open the real screens.
class RunScreenOverlay : public RunScene {
protected:
    void SetUp() override {
        // The base scene is set up first; the service and presenter are then installed on top of
        // it. The sign-in request needs the Update at the end to be carried through.
        RunScene::SetUp();
        std::vector<std::string> problems;
        auto file = std::filesystem::path(CC_SOURCE_DIR) / "config/comboclimb.toml";
        platform::OnlineSettings::Install(platform::OnlineSettings::FromFile(file, &problems));
        services = std::make_shared<LocalGameServices>(LocalGameServices::Options{});
        IGameServices::Activate(services);
        content::gameservices::InstallScreenPresenter();
        services->Authenticate(nullptr);
        services->Update();
    }
    void TearDown() override {
        // The scene goes first, while the presenter and the service it may still use are in place.
        RunScene::TearDown();
        LocalGameServices::SetScreenPresenter({});
        IGameServices::Activate(nullptr);
    }
    // Compares whole label texts on the open screen; with no screen open the answer is false.
    bool LabelShown(const std::string& text) const {
        GameServicesScreen* s = GameServicesScreen::Current();
        if (!s) return false;
        for (ui::UILabel* l : s->gameObject().GetComponentsInChildren<ui::UILabel>()) {
            if (l->Text() == text) return true;
        }
        return false;
    }
    std::shared_ptr<LocalGameServices> services;
};

TEST_F(RunScreenOverlay, RankingAndGoalsOpenAboveTheRetryPanelAndHoldItsButtons) {
    prefs.Store().SetFloat("BestScore", 100);
    StartRiding();
    player()->TotalJump = 12;
    player()->DoDead();
    ASSERT_TRUE(Shown(ui()->RetryObj));
    Step(45);  // the panel has risen

    Press("Btn_LeaderBoard");
    ASSERT_NE(GameServicesScreen::Current(), nullptr);
    // Read back after the run instead of assuming the 100 set above, so the label is compared with
    // whatever the run left stored.
    float best = prefs.Store().GetFloat("BestScore");
    EXPECT_TRUE(
        LabelShown(content::gameservices::MetresText(GPGSMng::BestScoreToMillimetres(best))))
        << best;
    // The retry button lies under the overlay: pressing it does nothing while it is open.
    Press("Btn_Retry");
    EXPECT_TRUE(Shown(ui()->RetryObj));
    Press(GameServicesScreen::kCloseButton);
    EXPECT_EQ(GameServicesScreen::Current(), nullptr);

    // The first overlay is closed by now, so this press reaches the panel again. The two screens
    // are closed by different buttons, which covers both.
    Press("Btn_Achievement");
    ASSERT_NE(GameServicesScreen::Current(), nullptr);
    EXPECT_TRUE(LabelShown("Unlocked 0 / 4"));
    Press(GameServicesScreen::kCloseCorner);
    EXPECT_EQ(GameServicesScreen::Current(), nullptr);

    // Closed, the run screen answers again.
    Press("Btn_Retry");
    EXPECT_FALSE(Shown(ui()->RetryObj));
}
