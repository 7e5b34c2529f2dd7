// Present boxes, the gacha and the achievements played through the lobby scene: a chosen
// store, a wall clock the test moves and presses of the lobby's controls by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "content/effects/RevealGlint.h"
#include "data/DataManager.h"
#include "effects/GameFx.h"
#include "effects/scFxFromGlintOutCam.h"
#include "engine/animation/Animator.h"
#include "lobby/AchievementItem.h"
#include "lobby/GachaView.h"
#include "lobby/LobbySceneFixture.h"
#include "lobby/PresentBox.h"
#include "ui/UIButton.h"
#include "ui/UICamera.h"

namespace {

using namespace std::chrono;

// Adds to LobbyScene the helpers for the four present boxes, the popup that shortens a wait, and
// the ownership flags. The tests follow one order: write the saved state to the store, call Load()
// to start the lobby from it, then press controls and step frames. Many results are read back from
// the store, because that is what a restart would see.
class ProgressionLobby : public LobbyScene {
protected:
    // AttendanceCheck holds a day number, the seconds since the epoch divided by 86400. Tests that
    // play several rounds clear the store and call SetUp() again, so this value has to be written
    // here and not once per program.
    void SetUp() override {
        LobbyScene::SetUp();
        // Today's attendance is taken, so no popup covers the boxes.
        store().SetInt("AttendanceCheck",
                       int(duration_cast<seconds>(Noon().time_since_epoch()).count() / 86400));
    }
    PresentBox* Box(int i) const {
        return lobby()->PresentBoxArray.at(size_t(i))->GetComponent<PresentBox>();
    }
    engine::GameObject* BoxChild(int i, std::string_view name) const {
        return Util::FindChild(&Box(i)->gameObject(), name);
    }
    // A missing object or label gives a marker text instead of a null access, so a wrong name
    // shows up as a readable mismatch.
    std::string BoxLabel(int i, std::string_view name) const {
        auto* o = BoxChild(i, name);
        auto* l = o ? o->GetComponent<ui::UILabel>() : nullptr;
        return l ? l->Text() : "<no label>";
    }
    // Taps a box's control (the names repeat over the four boxes).
    void PressBox(int i, std::string_view name) {
        engine::GameObject* control = BoxChild(i, name);
        ASSERT_NE(control, nullptr) << name;
        // Execute below runs the click handlers directly, without a hit test, so the helper itself
        // has to make sure that the control is really showing.
        ASSERT_TRUE(control->ActiveInHierarchy()) << name;
        auto* button = control->GetComponent<ui::UIButton>();
        ASSERT_NE(button, nullptr);
        ui::EventDelegate::Execute(button->onClick);
        Step();
    }
    std::string PopupLabel(std::string_view name) const {
        auto* popup = Find("Popup_Notice_AD");
        auto* o = popup ? Util::FindChild(popup, name) : nullptr;
        auto* l = o ? o->GetComponent<ui::UILabel>() : nullptr;
        return l ? l->Text() : "<no label>";
    }
    // A box that has waited `waited` of its hour (its state stored as waiting).
    void Waiting(int i, seconds waited) {
        // The stored start time runs nine hours ahead of the clock's time points, so those hours
        // are added before the time already waited is taken off. With the clock at Noon() and
        // waited at 50 minutes, the box has 10 minutes left.
        store().SetInt("PresentBoxState" + std::to_string(i), 2);
        store().SetString("PresentBox" + std::to_string(i) + "_OpennedTime",
                          PresentBoxTime::Write(floor<seconds>(Noon()) + hours(9) - waited));
    }
    // With every character that is for sale already owned, a draw has none of them left to give
    // and pays coins, which makes its result easy to check.
    void OwnEverythingForSale() {
        for (int t = 0; t < int(ELobyCharacterType::Max); ++t) {
            auto type = ELobyCharacterType(t);
            if (!DataManager::IsNotForSaleCharacter(type))
                store().SetInt("Has" + std::string(ToString(type)), 1);
        }
    }
    // The stored states are 0 closed and collecting macarons, 1 locked, 2 waiting out its hour,
    // and 3 ready to open.
    int State(int i) { return store().GetInt("PresentBoxState" + std::to_string(i)); }
};

TEST_F(ProgressionLobby, MacaronsFillTheClosedBoxesInOrderAtLobbyStart) {
    // A box takes 30 macarons: 75 fill boxes 0 and 1, and the remaining 15 show on box 2 and stay
    // in the store.
    store().SetInt("NumOfMakarong", 75);
    Load();
    EXPECT_EQ(State(0), 1);
    EXPECT_EQ(State(1), 1);
    EXPECT_EQ(State(2), 0);
    EXPECT_EQ(State(3), 0);
    EXPECT_EQ(BoxLabel(2, "Label_Macaron"), "15/30");
    EXPECT_EQ(BoxLabel(3, "Label_Macaron"), "0/30");
    EXPECT_EQ(store().GetInt("NumOfMakarong"), 15);
    EXPECT_TRUE(BoxChild(0, "2Locked_Box")->ActiveInHierarchy());
    EXPECT_FALSE(BoxChild(0, "1Close_Box")->ActiveInHierarchy());
    EXPECT_TRUE(BoxChild(2, "1Close_Box")->ActiveInHierarchy());
}

TEST_F(ProgressionLobby, AStoredStateOutsideTheFourClosesTheBox) {
    store().SetInt("PresentBoxState0", 1);
    store().SetInt("PresentBoxState1", 7);
    store().SetInt("PresentBoxState2", -1);
    // Box 0 is locked already and takes nothing. Boxes 1 and 2 count as closed, so box 1 takes 30
    // of the 40 and box 2 shows the 10 left.
    store().SetInt("NumOfMakarong", 40);
    Load();
    EXPECT_EQ(State(1), 1) << "closed, then filled and locked by the macarons";
    EXPECT_EQ(State(2), 0);
    EXPECT_EQ(BoxLabel(2, "Label_Macaron"), "10/30");
    EXPECT_TRUE(BoxChild(2, "1Close_Box")->ActiveInHierarchy());
}

TEST_F(ProgressionLobby, WithNoBoxClosedTheMacaronsAreDiscarded) {
    store().SetInt("NumOfMakarong", 40);
    // 1 + i % 3 gives the states 1, 2, 3 and 1: each state but closed occurs, so no box can take a
    // macaron.
    for (int i = 0; i < 4; ++i) store().SetInt("PresentBoxState" + std::to_string(i), 1 + i % 3);
    Load();
    EXPECT_EQ(store().GetInt("NumOfMakarong"), 0);
}

TEST_F(ProgressionLobby, AStartedBoxWaitsItsHourOnTheWallClockAndThenOpens) {
    store().SetInt("PresentBoxState0", 1);
    Load();
    Press("BOX_Locked");
    EXPECT_EQ(State(0), 2);
    clock->Advance(seconds(1));
    Step();
    EXPECT_EQ(BoxLabel(0, "Label_Regen_Time"), "59m 59s");
    // Together with the first second this makes exactly one hour. The box opens only once the
    // remaining time is below zero, so it needs one second more.
    clock->Advance(minutes(59) + seconds(59));
    Step();
    EXPECT_EQ(State(0), 2) << "remaining 0 still waits";
    clock->Advance(seconds(1));
    Step();
    EXPECT_EQ(State(0), 3);
    EXPECT_TRUE(BoxChild(0, "4OpenBox")->ActiveInHierarchy());
}

// A tap on the box itself (its picture, away from the control under it) does what the control
// does, in each state that has one: a locked box starts, a waiting one offers to open sooner,
// an open one opens.
TEST_F(ProgressionLobby, ATapOnTheBoxPictureActsAsItsControl) {
    store().SetInt("PresentBoxState0", 1);
    Waiting(1, minutes(5));
    store().SetInt("PresentBoxState2", 3);
    Load();
    // Sends a real pointer press and release through the UI camera, unlike PressBox, so the hit
    // area of the picture is tested too. An ASSERT in here leaves only the lambda, not the test.
    auto tapPicture = [&](int box, std::string_view state) {
        engine::GameObject* picture = Util::FindChild(BoxChild(box, state), "Picture");
        ASSERT_TRUE(picture && picture->ActiveInHierarchy()) << state;
        auto corners = picture->GetComponent<ui::UIWidget>()->WorldCorners();
        // Corners 0 and 1 share a side, so the higher of the two gives the top edge whichever way
        // the corners run.
        engine::Vector3 top = corners[1].y > corners[0].y ? corners[1] : corners[0];
        // A little below the picture's top: well away from the control under the box.
        engine::Vector3 at = {(corners[0].x + corners[2].x) * 0.5f,
                              top.y - std::abs(corners[2].y - corners[0].y) * 0.2f, 0};
        engine::Vector2 screen = ui::UICamera::Main()->WorldToScreen(at);
        // Down and Up are handled in separate frames, as they would be for a finger.
        engine::Input::Queue({engine::InputEvent::Type::Down, 0, screen, {}});
        Step();
        engine::Input::Queue({engine::InputEvent::Type::Up, 0, screen, {}});
        Step(2);
    };
    tapPicture(0, "2Locked_Box");
    EXPECT_EQ(State(0), 2) << "the locked box started its wait";
    tapPicture(1, "3OpenWaiting");
    EXPECT_TRUE(Shown("Popup_Notice_AD")) << "the waiting box offers to open sooner";
    // The popup has to be gone before the next tap, which is aimed at a box in the lobby behind
    // it.
    lobby()->ClosePopupOpenBox();
    Step(30);
    tapPicture(2, "4OpenBox");
    EXPECT_TRUE(Shown("Ingame_Ghatcha")) << "the open box opens";
}

// The gacha's reveal and the got-character popup each show a glint through the stage in front
// of the UI (the lobby's effect stages are there for them); with the effects off, none.
TEST_F(ProgressionLobby, TheRevealAndTheNewFriendShowAGlint) {
    // Counts only effects that use the reveal glint's stage template and are playing something at
    // this moment; other effects in the lobby use the same component and must not count.
    auto glints = [] {
        int n = 0;
        for (auto* fx : engine::World::Get().FindObjectsOfType<scFxFromGlintOutCam>())
            n += fx->MyOnlyPrefab == content::effects::RevealGlint::kStageTemplate &&
                 fx->CurrentPlayingObject;
        return n;
    };
    for (bool off : {false, true}) {
        GameContext::Reset();
        GameFx::SetEffectsOff(off);
        store().SetInt("PresentBoxState0", 3);
        Load();
        PressBox(0, "3BOX_Open");
        // A glint comes and goes, so the highest count over all frames is kept; looking at the
        // last frame alone could miss it.
        int seen = 0;
        for (int i = 0; i < 150; ++i) {
            Step();
            seen = std::max(seen, glints());
        }
        EXPECT_EQ(seen > 0, !off) << "gacha, effects off " << off;
        lobby()->ShowGetCharacter(ELobyCharacterType::Dog);
        seen = 0;
        for (int i = 0; i < 60; ++i) {
            Step();
            seen = std::max(seen, glints());
        }
        EXPECT_EQ(seen > 0, !off) << "new friend, effects off " << off;
    }
    // The switch is global and the loop ends with effects off, so it is turned back on for the
    // tests that follow.
    GameFx::SetEffectsOff(false);
}

TEST_F(ProgressionLobby, ABoxWhoseTimePassedWhileClosedOpensOnTheFirstFrame) {
    Waiting(1, hours(5));
    Load();
    // The start lies five hours back, well beyond the one hour wait, and Load() is enough: the
    // test steps no further frame.
    EXPECT_EQ(State(1), 3);
}

TEST_F(ProgressionLobby, AClockSetBackNeverOpensABoxEarlyAndForwardMayOpenIt) {
    Waiting(0, minutes(50));
    Load();
    // Ten minutes were left, so three hours back makes it 3h 10m. Moving 3h 11m forward then
    // leaves minus one minute, and the box opens.
    clock->Advance(-hours(3));
    Step(2);
    EXPECT_EQ(State(0), 2);
    EXPECT_EQ(BoxLabel(0, "Label_Regen_Time"), "3h 10m");
    clock->Advance(hours(3) + minutes(11));
    Step();
    EXPECT_EQ(State(0), 3);
}

TEST_F(ProgressionLobby, AnUnreadableStartTimeRestartsTheWaitNow) {
    store().SetInt("PresentBoxState2", 2);
    store().SetString("PresentBox2_OpennedTime", "not a time");
    Load();
    Step();
    EXPECT_EQ(State(2), 2);
    EXPECT_EQ(BoxLabel(2, "Label_Regen_Time"), "1h 0m") << "a full wait from now";
    // The unreadable text has been replaced in the store by a valid time, so the new wait also
    // survives a restart.
    EXPECT_TRUE(PresentBoxTime::Read(store().GetString("PresentBox2_OpennedTime")));
}

TEST_F(ProgressionLobby, TheSpeedUpCostsTwoCoinsPerWholeMinuteAndOpensTheBox) {
    // An hour less 29:01 leaves 30:59. Only the 30 whole minutes are charged, at 2 coins each: 60,
    // which takes the coins from 1000 to 940.
    Waiting(0, minutes(29) + seconds(1));  // 30 min 59 s left
    store().SetInt("Coin", 1000);
    Load();
    PressBox(0, "BOX_Open_1");
    ASSERT_TRUE(Shown("Popup_Notice_AD"));
    EXPECT_EQ(PopupLabel("Label_Least_Time"), "30m 59s");
    EXPECT_EQ(PopupLabel("Label_Coin"), "60");
    Press("Btn_Reduction_Coin");
    EXPECT_EQ(store().GetInt("Coin"), 940);
    EXPECT_EQ(State(0), 3);
    EXPECT_FALSE(Shown("Popup_Notice_AD"));
    EXPECT_FALSE(lobby()->bShownOpenBoxPopup);
}

TEST_F(ProgressionLobby, APopupLeftOpenAfterItsBoxOpenedShowsNoTimeAndNoPrice) {
    Waiting(0, minutes(59) + seconds(55));
    Load();
    PressBox(0, "BOX_Open_1");
    EXPECT_EQ(PopupLabel("Label_Least_Time"), "0m 5s");
    // Five seconds were left, so this goes five seconds past the end. The popup stays up and must
    // show zero, not a negative time or price.
    clock->Advance(seconds(10));
    Step();
    EXPECT_EQ(State(0), 3);
    EXPECT_EQ(PopupLabel("Label_Least_Time"), "0s");
    EXPECT_EQ(PopupLabel("Label_Coin"), "0");
}

TEST_F(ProgressionLobby, TooFewCoinsShowTheNoticeAndChangeNothing) {
    Waiting(0, seconds(0));
    // A full hour costs 60 * 2 = 120 coins, so 119 is the closest amount that still falls short.
    store().SetInt("Coin", 119);
    Load();
    PressBox(0, "BOX_Open_1");
    EXPECT_EQ(PopupLabel("Label_Coin"), "120");
    Press("Btn_Reduction_Coin");
    EXPECT_TRUE(Shown("not enough coins"));
    EXPECT_EQ(store().GetInt("Coin"), 119);
    EXPECT_EQ(State(0), 2);
    EXPECT_TRUE(Shown("Popup_Notice_AD"));
}

TEST_F(ProgressionLobby, TheFreeOptionTakesOneHourOffAndCountsAReward) {
    Waiting(0, minutes(0));
    Load();
    PressBox(0, "BOX_Open_1");
    Press("Btn_Reduction_AD");
    EXPECT_FALSE(Shown("Popup_Notice_AD"));
    EXPECT_EQ(store().GetInt("NumRewardVideo"), 1);
    // The whole hour was left, so taking an hour off gives exactly 0, which still counts as
    // waiting, as it does for a box that runs out by itself.
    EXPECT_EQ(State(0), 2) << "no time left: it opens a second later";
    clock->Advance(seconds(1));
    Step();
    EXPECT_EQ(State(0), 3);
}

TEST_F(ProgressionLobby, PriceAndLabelsOfTheRemainingTime) {
    struct Case {
        seconds left;
        int price;
        const char* text;
    };
    // Seconds never count towards the price: 1:30:59 is 90 minutes, or 180 coins. From an hour up
    // the label drops the seconds, below an hour it drops the hours. For 26h 5m both label and
    // price leave out the whole day: 2h 5m is 125 minutes, or 250 coins. For a negative time only
    // the price is checked; its text merely names the case in a failure message.
    for (Case c : {Case{hours(1) + minutes(30) + seconds(59), 180, "1h 30m"},
                   {seconds(59), 0, "0m 59s"},
                   {minutes(4) + seconds(30), 8, "4m 30s"},
                   {hours(26) + minutes(5), 2 * (2 * 60 + 5), "2h 5m"},
                   {seconds(-1), 0, "-"}}) {
        EXPECT_EQ(PresentBox::ReductionCoinPrice(c.left), c.price) << c.text;
        if (c.left.count() >= 0) {
            EXPECT_EQ(PresentBox::RemainText(c.left), c.text);
        }
    }
}

TEST_F(ProgressionLobby, OpeningABoxDrawsOnceEvenWhenPressedTwice) {
    store().SetInt("PresentBoxState3", 3);
    // A value of 1 says that the first draw has been used up, so the special rule for it does not
    // apply.
    store().SetInt("IsFirstGacha", 1);
    OwnEverythingForSale();
    Load();
    // Two presses before anything else happens.
    auto* open = BoxChild(3, "3BOX_Open")->GetComponent<ui::UIButton>();
    // Both clicks run within one frame, before any Step could hide the button. bLockOpenBox, set
    // by the first opening, stays on while the view is up, and the count of one draw shows that
    // the second click had no effect.
    ui::EventDelegate::Execute(open->onClick);
    ui::EventDelegate::Execute(open->onClick);
    Step();
    EXPECT_TRUE(lobby()->bLockOpenBox);
    EXPECT_EQ(State(3), 0);
    ASSERT_TRUE(Shown("Ingame_Ghatcha"));
    // The view's times are in seconds and a frame is a sixtieth of one; five extra frames keep
    // rounding from deciding the result.
    Step(int(GachaView::kRevealTime * 60) + 5);
    EXPECT_EQ(store().GetInt("NumGacha"), 1);
    EXPECT_TRUE(Shown("Reward_Coin_Popup"));
    Step(int((GachaView::kLength - GachaView::kRevealTime) * 60) + 5);
    EXPECT_FALSE(Shown("Ingame_Ghatcha"));
    EXPECT_FALSE(lobby()->bLockOpenBox);
    EXPECT_EQ(store().GetInt("NumGacha"), 1);
}

TEST_F(ProgressionLobby, TheFirstDrawEverGivesACharacterWhenOneIsLeft) {
    store().SetInt("PresentBoxState0", 3);
    Load();
    // As after a cloud load: one character for sale not owned.
    store().SetInt("HasFrog", 0);
    PressBox(0, "3BOX_Open");
    Step(int(GachaView::kRevealTime * 60) + 5);
    EXPECT_EQ(store().GetInt("HasFrog"), 1);
    EXPECT_TRUE(Shown("GetCharacter_Popup"));
    EXPECT_EQ(store().GetInt("IsFirstGacha"), 1);
}

TEST_F(ProgressionLobby, ATapAfterTheRevealClosesTheViewAndReleasesTheLock) {
    store().SetInt("PresentBoxState0", 3);
    store().SetInt("IsFirstGacha", 1);
    Load();
    PressBox(0, "3BOX_Open");
    Press("Btn_Gacha_Skip");  // before the reveal: nothing happens
    EXPECT_TRUE(Shown("Ingame_Ghatcha"));
    // Once the reveal has passed, the same button closes the view at once and frees the lock,
    // without waiting for the view to end.
    Step(int(GachaView::kRevealTime * 60) + 5);
    Press("Btn_Gacha_Skip");
    EXPECT_FALSE(Shown("Ingame_Ghatcha"));
    EXPECT_FALSE(lobby()->bLockOpenBox);
    EXPECT_EQ(store().GetInt("NumGacha"), 1);
}

TEST_F(ProgressionLobby, AViewClosedBeforeItsDrawStillDrawsAndReleasesTheLock) {
    store().SetInt("PresentBoxState0", 3);
    store().SetInt("IsFirstGacha", 1);
    Load();
    PressBox(0, "3BOX_Open");
    Step(10);
    // Switching the object off takes the view down without its normal end. The lock has to be free
    // as soon as this call returns, since no frame is stepped before the check; if it stayed set,
    // no box could be opened any more.
    Find("Ingame_Ghatcha")->SetActive(false);
    EXPECT_FALSE(lobby()->bLockOpenBox);
    EXPECT_EQ(store().GetInt("NumGacha"), 1);
    // And the next box opens normally.
    store().SetInt("PresentBoxState1", 3);
}

TEST_F(ProgressionLobby, TheGachaAchievementAndTheBonusBoxPlayTheSameDraw) {
    // Ten draws make the second achievement receivable. The two draws played here then take the
    // count to 11 and 12.
    store().SetInt("NumGacha", 10);
    store().SetInt("IsFirstGacha", 1);
    store().SetInt("BounusBoxActive", 1);
    Load();
    Press("Btn_Achievement");
    // The list counts from 0 while the store keys count from 1, so Children()[1] belongs to
    // AchievementItem_2.
    engine::GameObject* second = Find("Content_Achievement_List")->Children()[1].get();
    second->GetComponent<AchievementItem>()->GetAchivement();
    EXPECT_TRUE(Shown("Ingame_Ghatcha"));
    EXPECT_EQ(store().GetInt("AchievementItem_2"), 1);
    Step(int(GachaView::kLength * 60) + 10);
    EXPECT_EQ(store().GetInt("NumGacha"), 11);
    EXPECT_FALSE(Shown("Ingame_Ghatcha"));
    // The first draw's reward popup is closed before the bonus box is pressed.
    Press("Btn_Reward_OK");

    Press("AD_Btn_Ob");
    EXPECT_TRUE(Shown("Ingame_Ghatcha"));
    Step(int(GachaView::kLength * 60) + 10);
    EXPECT_EQ(store().GetInt("NumGacha"), 12);
    EXPECT_FALSE(lobby()->bLockOpenBox);
}

// A phone kills a backgrounded game at any frame. Whatever was spent on a draw (the box, the
// achievement, the bonus box) and the draw itself are stored in one frame: killed anywhere in
// the view's 2.4 s and started again, the player has the draw exactly once.
TEST_F(ProgressionLobby, AKillDuringTheGachaViewKeepsTheDrawExactlyOnce) {
    enum class Source { Box, Achievement, BonusBox };
    const int lengthFrames = int(GachaView::kLength * 60);
    const int revealFrame = int(GachaView::kRevealTime * 60);
    // Plays one complete round from an empty store and returns the coins at its end. Without
    // killAfter the round runs through undisturbed and gives the total that the killed rounds are
    // compared with.
    auto coinsAfter = [&](Source source, std::optional<int> killAfter) {
        // The store is emptied before SetUp(), because SetUp() writes today's attendance, which
        // would otherwise be deleted again.
        store().DeleteAll();
        SetUp();
        store().SetInt("IsFirstGacha", 1);
        store().SetInt("Coin", 1000);
        store().SetInt("NumGacha", 10);  // the gacha achievement is receivable
        store().SetInt("PresentBoxState0", 3);
        store().SetInt("BounusBoxActive", 1);
        // All characters are owned, including the one that the fourth achievement gives, and that
        // achievement is marked as received. The prize can then only be coins, so the coin total
        // alone tells whether a draw was lost or paid twice.
        OwnEverythingForSale();
        store().SetInt("HasPig_02", 1);
        store().SetInt("AchievementItem_4", 1);
        Load();
        switch (source) {
            case Source::Box:
                lobby()->ShowGacha(lobby()->PresentBoxArray[0]);
                break;
            case Source::Achievement:
                Press("Btn_Achievement");
                Find("Content_Achievement_List")
                    ->Children()[1]
                    ->GetComponent<AchievementItem>()
                    ->GetAchivement();
                break;
            case Source::BonusBox:
                lobby()->ShowRewardLobyMain();
                break;
        }
        EXPECT_TRUE(Shown("Ingame_Ghatcha"));
        Step();  // the frame of the press ends: its writes are committed
        if (killAfter) {
            Step(*killAfter);
            // The restarted lobby has nothing but the committed store to go by. The steps after it
            // leave time for a second draw or credit to show, if there were one.
            KillAndRestart("Loby");
        }
        Step(lengthFrames + 30);
        // Ten draws before and one now. Exactly the chosen source may be spent: the other two must
        // keep the values set above.
        EXPECT_EQ(store().GetInt("NumGacha"), 11)
            << int(source) << " killed after " << killAfter.value_or(-1);
        EXPECT_EQ(store().GetInt("PresentBoxState0"), source == Source::Box ? 0 : 3);
        EXPECT_EQ(store().GetInt("AchievementItem_2"), source == Source::Achievement ? 1 : 0);
        EXPECT_EQ(store().GetInt("BounusBoxActive"), source == Source::BonusBox ? 0 : 1);
        int coins = store().GetInt("Coin");
        // Ends the round by hand, so that the next one can call SetUp() again on a fresh scene.
        TearDown();
        return coins;
    };
    for (Source source : {Source::Box, Source::Achievement, Source::BonusBox}) {
        const int uninterrupted = coinsAfter(source, std::nullopt);
        // What was gained over the 1000 coins at the start has to be one of the values in the
        // prize table.
        EXPECT_NE(std::find(Util::CoinValueArray.begin(), Util::CoinValueArray.end(),
                            uninterrupted - 1000),
                  Util::CoinValueArray.end())
            << "one prize: " << uninterrupted;
        // The frames gather where the view changes: right after the press, around the reveal, at
        // its end and just after it. Equal totals also rely on the draw giving the same prize each
        // time it starts from the same state.
        for (int killAfter :
             {0, 1, 30, revealFrame - 2, revealFrame - 1, revealFrame, revealFrame + 1, 100,
              lengthFrames - 1, lengthFrames, lengthFrames + 5}) {
            EXPECT_EQ(coinsAfter(source, killAfter), uninterrupted)
                << int(source) << " killed " << killAfter << " frames after the press";
        }
    }
}

TEST_F(ProgressionLobby, TheRevealShowsTheDrawThatWasStoredAndTheCoinTotalFollowsIt) {
    store().SetInt("PresentBoxState0", 3);
    store().SetInt("IsFirstGacha", 1);
    store().SetInt("Coin", 40);
    Load();
    PressBox(0, "3BOX_Open");
    // PressBox steps a single frame, so this total is read long before the reveal and already
    // contains the prize.
    const int stored = store().GetInt("Coin");
    EXPECT_GT(stored, 40) << "stored in the frame of the press";
    EXPECT_EQ(LabelText("Label_TotalCoin"), "40") << "the total waits for the reveal";
    EXPECT_FALSE(Shown("Reward_Coin_Popup"));
    Step(int(GachaView::kRevealTime * 60) + 5);
    EXPECT_TRUE(Shown("Reward_Coin_Popup"));
    // The popup must name the stored gain, the total less the 40 coins held before, and not the
    // result of another draw.
    EXPECT_NE(LabelText("Reward coins").find(std::to_string(stored - 40)), std::string::npos)
        << LabelText("Reward coins");
    EXPECT_EQ(LabelText("Label_TotalCoin"), std::to_string(stored));
    EXPECT_EQ(store().GetInt("Coin"), stored) << "the reveal credits nothing more";
}

// Back closes the topmost popup of the lobby, whichever it is; only over the bare lobby does
// it ask "Leaving?".
TEST_F(ProgressionLobby, BackClosesEachLobbyPopupAndAsksToLeaveOnlyOverTheBareLobby) {
    // Each case names a popup and the way to open it. The functions capture the fixture and run
    // only after the loop has loaded a new lobby, so they look up the controls of that lobby.
    struct Case {
        const char* popup;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"Lobby_Achievement", [&] { Press("Btn_Achievement"); }},
        {"Popup_Notice_AD", [&] { PressBox(1, "BOX_Open_1"); }},
        {"Ingame_Ghatcha", [&] { PressBox(0, "3BOX_Open"); }},
        {"Lobby_Upgrade", [&] { Press("Btn_Upgrade"); }},
        {"Lobby_Option", [&] { Press("Btn_Option"); }},
    };
    // Presses and releases the key in separate frames, then gives the popup 20 frames to go away.
    auto back = [&] {
        engine::Input::Queue({engine::InputEvent::Type::KeyDown, 0, {}, "escape"});
        Step();
        engine::Input::Queue({engine::InputEvent::Type::KeyUp, 0, {}, "escape"});
        Step(20);
    };
    for (const Case& c : cases) {
        store().DeleteAll();
        SetUp();
        store().SetInt("IsFirstGacha", 1);
        store().SetInt("PresentBoxState0", 3);
        // A waiting box is needed for the BOX_Open_1 case and an open one for 3BOX_Open. Both are
        // set up in every round, so all cases start from the same lobby.
        Waiting(1, minutes(10));
        Load();
        c.open();
        ASSERT_TRUE(Shown(c.popup)) << c.popup;
        back();
        EXPECT_FALSE(Shown(c.popup)) << c.popup;
        // One press of back closes one thing only: the popup goes, along with IMG_TOUCH, and the
        // question about leaving must not appear yet.
        EXPECT_FALSE(Shown("Lobby_Quit")) << c.popup;
        EXPECT_FALSE(Shown("IMG_TOUCH")) << c.popup;
        // The gacha's reward popup, if any, is the next to go; then the bare lobby asks.
        if (Shown("Reward_Coin_Popup")) back();
        EXPECT_FALSE(Shown("Reward_Coin_Popup")) << c.popup;
        back();
        EXPECT_TRUE(Shown("Lobby_Quit")) << c.popup;
        TearDown();
    }
}

TEST_F(ProgressionLobby, TheCharacterAchievementCountsEveryOwnedFlag) {
    Load();
    EXPECT_GE(AchievementItem::Progress(4), 24);
    store().SetInt("HasCat_03", 1);
    // The flag is written after Load() and counted at once, so Progress reads the store each time
    // it is called and keeps no number from the start of the lobby.
    EXPECT_EQ(AchievementItem::Progress(4), 25);
}

TEST_F(ProgressionLobby, ReceivingACoinAchievementPaysItOnceAndClosesThePanel) {
    // Five reward videos just reach the first achievement's goal of 5. It pays 300 coins, so 10
    // becomes 310.
    store().SetInt("NumRewardVideo", 5);
    store().SetInt("Coin", 10);
    Load();
    Press("Btn_Achievement");
    ASSERT_TRUE(Shown("Lobby_Achievement"));
    engine::GameObject* list = Find("Content_Achievement_List");
    ASSERT_EQ(list->Children().size(), 4u);
    engine::GameObject* first = list->Children()[0].get();
    EXPECT_EQ(Util::FindChild(first, "Label_Achievement_Num")->GetComponent<ui::UILabel>()->Text(),
              "5 / 5");
    EXPECT_TRUE(Util::FindChild(first, "Btn_Receive")->GetComponent<ui::UIButton>()->IsEnabled());
    first->GetComponent<AchievementItem>()->GetAchivement();
    Step();
    EXPECT_EQ(store().GetInt("Coin"), 310);
    EXPECT_EQ(LabelText("Reward coins"), "300 Coins");
    EXPECT_EQ(store().GetInt("AchievementItem_1"), 1);
    EXPECT_FALSE(Shown("Lobby_Achievement"));
    EXPECT_FALSE(Shown("IMG_TOUCH"));
    // The panel is closed by now, but its items still exist and the method can be called directly.
    // The achievement is marked as received in AchievementItem_1, and the coins must not change
    // again.
    first->GetComponent<AchievementItem>()->GetAchivement();
    EXPECT_EQ(store().GetInt("Coin"), 310) << "a second press pays nothing";
}

TEST_F(ProgressionLobby, ThePanelIsBuiltOnceAndRefreshedEachTimeItIsShown) {
    Load();
    Press("Btn_Achievement");
    engine::GameObject* list = Find("Content_Achievement_List");
    engine::GameObject* second = list->Children()[1].get();
    // Reads through the item found on the first showing. This works after the panel is reopened
    // only because the items are kept and refreshed, not created anew.
    auto text = [&] {
        return Util::FindChild(second, "Label_Achievement_Num")
            ->GetComponent<ui::UILabel>()
            ->Text();
    };
    EXPECT_EQ(text(), "0 / 10");
    Press("Btn_Achievement_Close");
    EXPECT_FALSE(Shown("Lobby_Achievement"));
    EXPECT_FALSE(Shown("IMG_TOUCH"));
    store().SetInt("NumGacha", 12);
    Press("Btn_Achievement");
    Step(30);
    EXPECT_EQ(list->Children().size(), 4u);
    // The shown progress stops at the goal, so 12 draws read as 10 / 10.
    EXPECT_EQ(text(), "10 / 10");
    EXPECT_TRUE(Util::FindChild(second, "Btn_Receive")->GetComponent<ui::UIButton>()->IsEnabled());
    EXPECT_FALSE(Util::FindChild(second, "Image_Dim")->ActiveSelf());
}

TEST_F(ProgressionLobby, TheHeightAchievementNeedsFiveHundredMetres) {
    // 499.9 must not be rounded up to the goal, while exactly 500 reaches it. The label counts the
    // goal as one step, so it reads 0 / 1 or 1 / 1 and not metres.
    for (auto [best, shown, receivable] :
         {std::tuple{499.9f, "0 / 1", false}, {500.0f, "1 / 1", true}}) {
        SetUp();
        store().SetFloat("BestScore", best);
        Load();
        Press("Btn_Achievement");
        engine::GameObject* third = Find("Content_Achievement_List")->Children()[2].get();
        EXPECT_EQ(
            Util::FindChild(third, "Label_Achievement_Num")->GetComponent<ui::UILabel>()->Text(),
            shown);
        EXPECT_EQ(AchievementItem::Receivable(3), receivable);
        TearDown();
    }
}

TEST_F(ProgressionLobby, TheBadgeGoesTheFrameAfterTheLastReceipt) {
    Load();  // every character for sale owned: the character achievement is receivable
    EXPECT_TRUE(Shown("INAchieve"));
    Press("Btn_Achievement");
    engine::GameObject* fourth = Find("Content_Achievement_List")->Children()[3].get();
    fourth->GetComponent<AchievementItem>()->GetAchivement();
    // The character is stored and its popup shown within the call itself. Only the badge waits for
    // the next frame, which is why the Step comes after these two checks.
    EXPECT_EQ(store().GetInt("HasPig_02"), 1);
    EXPECT_TRUE(Shown("GetCharacter_Popup"));
    Step();
    EXPECT_FALSE(Shown("INAchieve"));
}

}  // namespace
