/*
 * Checks the kit's short messages and its countdown by stepping frames and looking at the result.
 * A toast is replaced by the next one and lets touches through, while notices wait in a queue
 * until the one before them is closed. The frame counts rest on 60 frames to the second, as the
 * timer test shows: 30 frames take 0.5 s off the countdown.
 */
#include <gtest/gtest.h>

#include "content/kit/Kit.h"
#include "engine/World.h"
#include "ui/Localization.h"
#include "ui/UIWidget.h"
#include "ui/UiFixture.h"

namespace {

using content::kit::Notice;
using content::kit::Toast;

using OverlayTest = UiTest;

// Gives 0 both for a missing toast and for an invisible one, so a test that must tell them apart
// checks Current() as well.
float ToastAlpha() {
    Toast* t = Toast::Current();
    return t ? t->GetComponent<ui::UIWidget>()->FinalAlpha() : 0.0f;
}

TEST_F(OverlayTest, ToastFadesInStaysAndGoes) {
    Toast::Show("Screenshot saved", 1.0f);
    Frame(20);
    ASSERT_NE(Toast::Current(), nullptr);
    EXPECT_EQ(Toast::Current()->Text(), "Screenshot saved");
    EXPECT_FLOAT_EQ(ToastAlpha(), 1.0f);
    // With the 20 frames above this makes 100, about 1.67 s: enough for the one second asked for
    // and the fades around it.
    Frame(60 + 20);
    EXPECT_EQ(Toast::Current(), nullptr);
}

TEST_F(OverlayTest, ANewToastReplacesTheOldAndRestartsItsTime) {
    Toast::Show("First", 1.0f);
    Frame(50);
    Toast::Show("Second", 1.0f);
    Frame(50);  // past the first one's time
    ASSERT_NE(Toast::Current(), nullptr);
    EXPECT_EQ(Toast::Current()->Text(), "Second");
    // The old toast must be gone from the world, not merely hidden behind the new one.
    EXPECT_EQ(engine::World::Get().FindObjectsOfType<Toast>().size(), 1u);
    // Shown again while fading out: back to full.
    Frame(15);
    // The second toast is 65 frames old here, about 1.08 s, so its one second has run out.
    Toast::Show("Third", 1.0f);
    Frame(20);
    EXPECT_FLOAT_EQ(ToastAlpha(), 1.0f);
}

TEST_F(OverlayTest, AToastTakesNoTouches) {
    int clicks = 0;
    content::kit::Button("Below", RootObject(), 0, -520, 400, 120,
                         content::kit::ButtonStyle::Primary, {}, [&] { ++clicks; });
    Toast::Show("Picture ready to share");
    Frame(20);
    Tap(Screen(0, -520));
    EXPECT_EQ(clicks, 1);
}

TEST_F(OverlayTest, NoticesQueueAndCloseWithOk) {
    std::vector<std::string> closed;
    Notice::Show("One", "First notice", [&] { closed.push_back("one"); });
    Notice::Show("Two", "Second notice, a longer text that wraps onto more than one line",
                 [&] { closed.push_back("two"); });
    Frame(20);
    ASSERT_NE(Notice::Current(), nullptr);
    EXPECT_EQ(Notice::Current()->Title(), "One");
    Notice::Current()->Close();
    Frame(20);
    ASSERT_NE(Notice::Current(), nullptr);
    EXPECT_EQ(Notice::Current()->Title(), "Two");
    // Only the closed notice has run its callback; the second is on screen but has not reported
    // yet.
    EXPECT_EQ(closed, std::vector<std::string>{"one"});
    Notice::Current()->Close();
    Frame(20);
    EXPECT_EQ(Notice::Current(), nullptr);
    EXPECT_EQ(closed, (std::vector<std::string>{"one", "two"}));
}

TEST_F(OverlayTest, TimerCountsDownInRealTime) {
    auto* timer = content::kit::Timer::Create("BoxTimer", RootObject(), 0, 0, 104);
    bool done = false;
    timer->onDone = [&] { done = true; };
    timer->StartCountdown(1.0, 4.0);
    Frame(30);
    EXPECT_NEAR(timer->Remaining(), 0.5, 0.02);
    // 70 frames in all, ten past the end of the one-second countdown.
    Frame(40);
    EXPECT_TRUE(done);
    EXPECT_EQ(content::kit::Timer::Format(0), "0:00");
    // 245 = 4 * 60 + 5. Minutes are padded only once there are hours: 3723 = 3600 + 2 * 60 + 3
    // gives "1:02:03".
    EXPECT_EQ(content::kit::Timer::Format(245), "4:05");
    EXPECT_EQ(content::kit::Timer::Format(3723), "1:02:03");
}

}  // namespace
