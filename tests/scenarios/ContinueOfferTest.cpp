// The continue offer looks and works the same every time a scene shows it: a "No thanks", a
// retry and a second death used to bring back a faint ghost of the offer whose buttons still
// took taps.
#include "RunSceneFixture.h"
#include "ui/UIButton.h"
#include "ui/UICamera.h"
#include "ui/UISprite.h"

namespace {

// What the player sees of the offer: the window's final alpha and whether its buttons answer.
struct OfferLook {
    float panelAlpha = 0;
    float titleAlpha = 0;
    bool closeTakesTouches = false;
};

class ContinueOffer : public RunScene {
protected:
    OfferLook Look() {
        OfferLook look;
        engine::GameObject* offer = ui()->ContinueUI.Get();
        if (!offer) return look;
        if (auto* panel = Util::FindChild(offer, "Panel"))
            look.panelAlpha = panel->GetComponent<ui::UIWidget>()->FinalAlpha();
        if (auto* title = Util::FindChild(offer, "Title"))
            look.titleAlpha = title->GetComponent<ui::UIWidget>()->FinalAlpha();
        if (auto* close = Util::FindChild(offer, "Btn_ContinueClose"))
            look.closeTakesTouches =
                close->GetComponent<ui::UIButton>()->IsInteractable() && close->ActiveInHierarchy();
        return look;
    }
    // Steps until the offer is shown (or frames run out), then lets its fade finish.
    bool UntilOffer(int maxFrames) {
        for (int i = 0; i < maxFrames && !Shown(ui()->ContinueUI); ++i) Step();
        if (!Shown(ui()->ContinueUI)) return false;
        Step(40);
        return true;
    }
    void StepTo(int frame) {
        while (frame_ < frame) {
            Step();
            ++frame_;
        }
    }
    void PressAt(int frame, const std::string& name) {
        StepTo(frame);
        Press(name);
        frame_ += 3;
    }
    int frame_ = 0;

    // A fresh scene with 143 coins whose rider has just died close enough to the best: the
    // offer is up.
    void FreshRunEndingWithAnOffer() {
        SetUp();
        engine::PlayerPrefs::Store().DeleteAll();
        prefs.Store().SetInt("Coin", 143);
        StartRiding();
        player()->TotalJump = 5;
        player()->DoDead();
        ASSERT_TRUE(Shown(ui()->ContinueUI));
    }
};

TEST_F(ContinueOffer, TheSecondOfferOfASceneLooksAndWorksLikeTheFirst) {
    // A fresh install that has seen the tutorial; the saucer is left and nobody taps, twice.
    prefs.Store().SetInt("ShowTutorial", 1);
    Load();
    PressAt(200, "StartButton");
    StepTo(880);
    ASSERT_TRUE(Shown(ui()->ContinueUI)) << "the first fall offers a continue";
    Step(20);
    frame_ += 20;
    OfferLook first = Look();
    EXPECT_GT(first.panelAlpha, 0.9f);
    EXPECT_TRUE(first.closeTakesTouches);

    PressAt(900, "Btn_ContinueClose");
    ASSERT_TRUE(Shown(ui()->RetryObj));
    PressAt(960, "Btn_Retry");
    PressAt(1170, "StartButton");
    ASSERT_TRUE(UntilOffer(1500)) << "the second fall offers a continue too";
    OfferLook second = Look();
    EXPECT_FLOAT_EQ(second.panelAlpha, first.panelAlpha);
    EXPECT_FLOAT_EQ(second.titleAlpha, first.titleAlpha);
    EXPECT_TRUE(second.closeTakesTouches);
    Press("Btn_ContinueClose");
    EXPECT_TRUE(Shown(ui()->RetryObj));
}

TEST_F(ContinueOffer, TenOffersInOneSceneAllLookLikeTheFirst) {
    prefs.Store().SetInt("ShowTutorial", 1);
    StartRiding();
    OfferLook first;
    for (int i = 0; i < 10; ++i) {
        manager()->UseContinue = false;
        player()->TotalJump = 5;
        player()->DoDead();
        Step(40);
        ASSERT_TRUE(Shown(ui()->ContinueUI)) << i;
        OfferLook look = Look();
        if (i == 0) first = look;
        EXPECT_GT(look.panelAlpha, 0.9f) << i;
        EXPECT_FLOAT_EQ(look.panelAlpha, first.panelAlpha) << i;
        EXPECT_TRUE(look.closeTakesTouches) << i;
        // Every way out of the offer in turn: "No thanks", or the coins one short.
        if (i % 2 == 0) {
            Press("Btn_ContinueClose");
            ASSERT_TRUE(Shown(ui()->RetryObj));
            ui()->RetryObj->SetActive(false);
        } else {
            Press("Btn_ContinueCoin");  // not enough coins: the notice shows, the offer stays
            EXPECT_TRUE(Shown("Not_Enough money"));
            ui()->ContinueUI->SetActive(false);
        }
    }
}

// The offer comes up while the player may still be tapping to jump. For its first 0.6 s it
// takes no tap, not even one aimed at its coin button, nor a press that began then and ends
// after; from then on the coin button works.
TEST_F(ContinueOffer, TheOfferTakesNoTapInItsFirstFramesNotEvenOnTheCoinButton) {
    const int guard = int(UIManager::kContinueTapGuard * 60);
    for (int tapAt : {0, 1, 10, guard - 5, guard - 1}) {
        FreshRunEndingWithAnOffer();
        Step(tapAt);
        Press("Btn_ContinueCoin");
        EXPECT_EQ(prefs.Store().GetInt("Coin"), 143) << "tap " << tapAt << " frames in";
        EXPECT_TRUE(Shown(ui()->ContinueUI)) << tapAt;
        EXPECT_FALSE(Shown("Not_Enough money")) << tapAt;
        TearDown();
    }
    // Down during the guard, up after it: no purchase either.
    FreshRunEndingWithAnOffer();
    Step(guard - 3);
    auto at = ui::UICamera::ScreenCenterOf("Btn_ContinueCoin");
    ASSERT_TRUE(at);
    engine::Input::Queue({engine::InputEvent::Type::Down, 0, *at, {}});
    Step(10);
    engine::Input::Queue({engine::InputEvent::Type::Up, 0, *at, {}});
    Step(3);
    EXPECT_EQ(prefs.Store().GetInt("Coin"), 143) << "a press begun during the guard";
    Press("Btn_ContinueCoin");
    EXPECT_EQ(prefs.Store().GetInt("Coin"), 93) << "after the guard the coin button buys";
    EXPECT_FALSE(Shown(ui()->ContinueUI));
}

// Wherever the player was tapping when the run ended, taps that go on at that spot never land
// on the coin button: the offer keeps it clear of the last tap.
TEST_F(ContinueOffer, TapsGoingOnWhereThePlayerWasTappingNeverBuyAContinue) {
    for (float y : {260.0f, 420.0f, 520.0f, 570.0f, 640.0f, 700.0f, 825.0f, 1000.0f, 1200.0f}) {
        SetUp();
        engine::PlayerPrefs::Store().DeleteAll();
        prefs.Store().SetInt("Coin", 143);
        StartRiding();
        const engine::Vector2 spot{360, y};
        auto tap = [&] {
            engine::Input::Queue({engine::InputEvent::Type::Down, 0, spot, {}});
            Step();
            engine::Input::Queue({engine::InputEvent::Type::Up, 0, spot, {}});
            Step(5);
        };
        tap();
        player()->TotalJump = 5;
        player()->DoDead();
        ASSERT_TRUE(Shown(ui()->ContinueUI)) << y;
        for (int i = 0; i < 25; ++i) tap();  // 2.5 s of taps at a human rhythm
        EXPECT_EQ(prefs.Store().GetInt("Coin"), 143) << "tapping at y " << y;
        TearDown();
    }
}

}  // namespace
