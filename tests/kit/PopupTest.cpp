/*
 * Checks that a popup comes back the same however its last showing ended, and that touches follow
 * its state rather than its fade. The fixture builds one popup with a panel, a button and a notice
 * that starts inactive. Seen() walks that tree into a flat list of Look records, and the main test
 * compares such lists taken at the same moments of different shows. Settle() must run before a
 * state is taken as final, since fades need frames to finish.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/kit/Kit.h"
#include "engine/Time.h"
#include "ui/UIButton.h"
#include "ui/UIWidget.h"
#include "ui/UiFixture.h"

namespace {

using content::kit::Popup;
using engine::GameObject;

// Everything a player could see or touch of one object of a popup.
struct Look {
    std::string name;
    bool active;
    float finalAlpha;
    float scaleX, posY;
    bool takesTouches;
    // Compares member by member with exact floats, so two shows match only if they pass through
    // the very same values on the same frame.
    bool operator==(const Look&) const = default;
};

// Records a parent before its children, so the order of the objects and their number take part in
// the comparison too.
void Collect(GameObject& o, std::vector<Look>& out) {
    auto* w = o.GetComponent<ui::UIWidget>();
    auto* b = o.GetComponent<ui::UIButton>();
    engine::Vector3 s = o.transform().LossyScale();
    // An object without a widget gets alpha -1, which no real alpha can be mistaken for.
    out.push_back({o.Name(), o.ActiveInHierarchy(), w ? w->FinalAlpha() : -1, s.x,
                   o.transform().Position().y, b ? b->IsInteractable() : false});
    for (const auto& c : o.Children()) Collect(*c, out);
}

class PopupTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        popup = Popup::Create("Offer", RootObject(), 10);
        GameObject* content = popup->Content();
        content::kit::Panel("Panel", content, 0, 0, 500, 400);
        button = content::kit::Button("Btn_Yes", content, 0, -100, 300, 100,
                                      content::kit::ButtonStyle::Primary, {.text = "Yes"},
                                      [this] { ++clicks; });
        GameObject* notice = content::kit::Node("Notice", content, 0, 150);
        content::kit::Label("Text", notice, 0, 0, "Not enough coins", 30);
        // Part of the resting look: one round below switches the notice on, and the next show must
        // bring it back inactive.
        notice->SetActive(false);
    }

    std::vector<Look> Seen() {
        std::vector<Look> out;
        Collect(popup->gameObject(), out);
        return out;
    }
    // Frames until every fade is over.
    void Settle() { Frame(40); }
    // Taps the button's place on the screen instead of calling its handler, so that anything
    // blocking touches shows up in clicks.
    void TapButton() { Tap(Screen(0, -100)); }

    Popup* popup = nullptr;
    GameObject* button = nullptr;
    int clicks = 0;
};

TEST_F(PopupTest, EveryShowLooksAndBehavesLikeTheFirst) {
    popup->Show();
    Frame();
    // Taken one frame in, so that the start of the fade is compared as well as its end.
    std::vector<Look> firstFrame = Seen();
    Settle();
    std::vector<Look> first = Seen();
    ASSERT_FLOAT_EQ(popup->GetComponent<ui::UIWidget>()->FinalAlpha(), 1.0f);
    TapButton();
    EXPECT_EQ(clicks, 1);

    // Ten rounds of what callers and players do between shows, each ending differently.
    for (int round = 0; round < 10; ++round) {
        // Ten rounds over four cases: 0 and 1 run three times, 2 and 3 twice, and each case is
        // followed by a different one.
        switch (round % 4) {
            case 0:  // hidden by deactivation after a caller faded it out by hand
                // An alpha left at 0.01 would show in the next first frame if Show() did not set
                // its own start. The popup is then switched off without Hide() or HideNow().
                popup->GetComponent<ui::UIWidget>()->SetAlpha(0.01f);
                popup->gameObject().SetActive(false);
                break;
            case 1:  // a full fade-out
                popup->Hide();
                Settle();
                break;
            case 2:  // hidden halfway through the fade-out, a notice left on
                content::kit::Child(popup->Content(), "Notice")->SetActive(true);
                popup->Hide();
                Frame(3);
                popup->HideNow();
                break;
            case 3:  // hidden halfway through the fade-in
                popup->HideNow();
                popup->Show();
                Frame(2);
                popup->HideNow();
                break;
        }
        ASSERT_FALSE(popup->gameObject().ActiveSelf()) << "round " << round;
        popup->Show();
        Frame();
        // The first show came before the loop, so round 0 checks show 2. The extra Show() inside
        // case 3 is not counted.
        EXPECT_EQ(Seen(), firstFrame) << "first frame of show " << round + 2;
        Settle();
        EXPECT_EQ(Seen(), first) << "show " << round + 2;
        int before = clicks;
        TapButton();
        EXPECT_EQ(clicks, before + 1) << "show " << round + 2;
    }
}

TEST_F(PopupTest, HidingStopsTouchesAtOnceAndFadesOut) {
    popup->Show();
    Settle();
    bool hidden = false;
    popup->onHidden = [&] { hidden = true; };
    popup->Hide();
    EXPECT_TRUE(popup->IsHiding());
    EXPECT_FALSE(popup->IsShown());
    // No frame has passed since Hide(), so the fade cannot be what stops this tap.
    TapButton();
    EXPECT_EQ(clicks, 0);
    Settle();
    EXPECT_TRUE(hidden);
    EXPECT_FALSE(popup->gameObject().ActiveSelf());
}

TEST_F(PopupTest, ShownAgainWhileFadingOutComesBack) {
    popup->Show();
    Settle();
    popup->Hide();
    // Two frames leave the fade-out unfinished, so Show() has to turn a running fade around.
    Frame(2);
    popup->Show();
    Settle();
    EXPECT_TRUE(popup->IsShown());
    EXPECT_FLOAT_EQ(popup->GetComponent<ui::UIWidget>()->FinalAlpha(), 1.0f);
    TapButton();
    EXPECT_EQ(clicks, 1);
}

TEST_F(PopupTest, TheShadeStopsTouchesFromTheFirstFrame) {
    int below = 0;
    GameObject* under =
        content::kit::Button("Under", RootObject(), 0, 300, 300, 100,
                             content::kit::ButtonStyle::Secondary, {}, [&] { ++below; });
    ASSERT_NE(under, nullptr);
    popup->Show();
    // The panel is 400 high around 0 and ends at y = 200, so a tap at 300 misses it and only the
    // shade can stop it.
    Tap(Screen(0, 300));
    EXPECT_EQ(below, 0);
}

}  // namespace
