/*
 * Plays the lobby through its buttons and checks what the player sees against what the preference
 * store keeps: the daily gift, sound and effects, the bonus box, languages, upgrades and the back
 * key. A typical test fills the store, loads the scene, presses controls by name and compares
 * labels with stored values. The clock stands still unless a test sets or advances it, so day
 * changes and timers can be checked to the second. Loading without a recorded attendance day opens
 * the gift popup, which is why many tests store today's day number or close the popup first. Two
 * plain tests at the side check the locale mapping and the upgrade factor without a scene.
 */
#include <chrono>

#include "LobbySceneFixture.h"
#include "engine/animation/Animator.h"
#include "lobby/LanguageChoice.h"
#include "run/UpgradeEffect.h"
#include "runtime/Util.h"
#include "runtime/scSound.h"
#include "ui/UISprite.h"
#include "ui/UIToggle.h"

using namespace std::chrono_literals;

namespace {

// Whole UTC days since 1970. Noon() is second 32701 of day 20519, so 14 h 54 min 58 s (53698 s)
// later is second 86399 of the same day, and one second more begins day 20520.
int DayNumber(engine::SystemTime utc) {
    return int(std::chrono::duration_cast<std::chrono::seconds>(utc.time_since_epoch()).count() /
               86400);
}

}  // namespace

TEST_F(LobbyScene, FreshDeviceOwnsTheFirstCatGetsTheAttendanceGiftAndHearsItsMusic) {
    Load();
    EXPECT_EQ(store().GetInt("HasCat_01"), 1);
    // HasKey shows that the zero below was really written to the store.
    EXPECT_TRUE(store().HasKey("Coin"));
    EXPECT_EQ(store().GetInt("Coin"), 0);
    EXPECT_EQ(store().GetInt("SoundOnOff"), 1);
    ASSERT_TRUE(Shown("Lobby_Attendance"));
    EXPECT_EQ(LabelText("Label_Continue"), "100 Coins");
    EXPECT_FALSE(store().HasKey("AttendanceCheck")) << "the day is recorded when taken";
    auto* sound = Vesk::scSound::Instance();
    ASSERT_NE(sound, nullptr);
    EXPECT_FALSE(sound->MuteBGM());
    EXPECT_FALSE(sound->MuteEffect());
    // Every character for sale is owned; the two others are not.
    EXPECT_EQ(store().GetInt("HasDog"), 1);
    EXPECT_EQ(store().GetInt("HasPig_02"), 0);
    EXPECT_EQ(store().GetInt("HasCat_03"), 0);
    // The bonus box starts regenerating with a full timer.
    EXPECT_EQ(store().GetInt("BounusBoxActive"), 0);
    // The timer text is hours, minutes and seconds without leading zeros, so this is the full 600
    // seconds.
    EXPECT_EQ(BonusTimerText(), "0:10:0");

    // The coins, the label and the attendance day must all be in place right after this press,
    // before the reward popup is closed.
    Press("Btn_Attendance_Get");
    EXPECT_FALSE(Shown("Lobby_Attendance"));
    EXPECT_TRUE(Shown("Reward_Coin_Popup"));
    EXPECT_EQ(LabelText("Reward coins"), "100 Coins");  // as the daily popup says it
    EXPECT_EQ(store().GetInt("Coin"), 100);
    EXPECT_EQ(LabelText("Label_TotalCoin"), "100");
    EXPECT_EQ(store().GetInt("AttendanceCheck"), DayNumber(Noon()));
}

// The day's gift is recorded when it is taken, with its coins in the same frame: a game killed
// while the popup shows offers it again, and a gift taken (in any of the three ways) is paid
// once and not offered again that day.
TEST_F(LobbyScene, TheDailyGiftIsRecordedWhenTakenAndAKillBeforeThatOffersItAgain) {
    enum class Take { Get, Double, Back };
    struct Case {
        Take take;
        int coins;
    };
    // Doubling pays 200, and the other two ways pay the single 100. Backing out counts as taking
    // the gift, not as refusing it.
    for (Case c : {Case{Take::Get, 100}, Case{Take::Double, 200}, Case{Take::Back, 100}}) {
        // The rounds share the fixture's store, so the coins and the day of the previous way are
        // wiped first.
        store().DeleteAll();
        SetUp();
        Load();
        ASSERT_TRUE(Shown("Lobby_Attendance"));
        Step(30);
        // This kill comes before the gift is taken and must lose nothing. The one at the end of
        // the round comes after it and must not bring the gift back.
        KillAndRestart("Loby");
        EXPECT_TRUE(Shown("Lobby_Attendance")) << "offered again after a kill";
        EXPECT_EQ(store().GetInt("Coin"), 0);
        switch (c.take) {
            case Take::Get:
                Press("Btn_Attendance_Get");
                break;
            case Take::Double:
                Press("Btn_Attendance_Double");
                break;
            case Take::Back:
                // Key down and key up are queued with a frame between them, so the press is seen
                // in one frame and the release in the next.
                engine::Input::Queue({engine::InputEvent::Type::KeyDown, 0, {}, "escape"});
                Step();
                engine::Input::Queue({engine::InputEvent::Type::KeyUp, 0, {}, "escape"});
                Step();
                break;
        }
        EXPECT_EQ(store().GetInt("Coin"), c.coins) << int(c.take);
        // A second close (a late tap on the fading popup) pays nothing more.
        lobby()->AttendanceCheckClose();
        lobby()->ShowRewardAttendenceCheck();
        EXPECT_EQ(store().GetInt("Coin"), c.coins) << int(c.take);
        // Doubling counts as one watched reward video. The second close above must not raise that
        // count either.
        EXPECT_EQ(store().GetInt("NumRewardVideo"), c.take == Take::Double ? 1 : 0);
        KillAndRestart("Loby");
        EXPECT_FALSE(Shown("Lobby_Attendance")) << int(c.take);
        EXPECT_EQ(store().GetInt("Coin"), c.coins) << int(c.take);
        EXPECT_EQ(store().GetInt("AttendanceCheck"), DayNumber(Noon())) << int(c.take);
        TearDown();
    }
}

TEST_F(LobbyScene, DoublingTheAttendanceGiftPaysTwiceOnceAndCountsOneReward) {
    Load();
    // One press does the whole exchange: the popup closes, twice the 100 coins are paid and the
    // reward is counted once.
    Press("Btn_Attendance_Double");
    EXPECT_FALSE(Shown("Lobby_Attendance"));
    EXPECT_EQ(LabelText("Reward coins"), "200 Coins");
    EXPECT_EQ(store().GetInt("Coin"), 200);
    EXPECT_EQ(store().GetInt("NumRewardVideo"), 1);
}

TEST_F(LobbyScene, AGiftOnANearlyFullPurseStopsAtTheLargestCount) {
    // This is 47 below the largest int. The gift of 100 would pass it by 53, so the sum must stop
    // at 2147483647 and not wrap to a negative purse.
    store().SetInt("Coin", 2'147'483'600);
    Load();
    Press("Btn_Attendance_Get");
    EXPECT_EQ(store().GetInt("Coin"), 2'147'483'647);
    EXPECT_EQ(LabelText("Label_TotalCoin"), "2147483647");
}

TEST_F(LobbyScene, AttendanceIsOfferedOncePerUtcDay) {
    struct Case {
        std::chrono::seconds sinceLastVisit;
        bool offered;
    };
    // Noon() is 09:05:01 UTC: 14 h 54 min 58 s later is still that day, a second more is not.
    const Case cases[] = {
        {0s, false}, {14h + 54min + 58s, false}, {14h + 54min + 59s, true}, {-48h, false}};
    for (const Case& c : cases) {
        store().SetInt("AttendanceCheck", DayNumber(Noon()));
        // The clock is moved before Load because the offer is decided while the lobby starts.
        clock->Set(Noon() + c.sinceLastVisit);
        Load();
        EXPECT_EQ(Shown("Lobby_Attendance"), c.offered) << c.sinceLastVisit.count();
        // Clears the world so the next case loads a new lobby and does not look at a popup left
        // over from this one.
        engine::World::Get().Reset();
    }
}

TEST_F(LobbyScene, SoundSwitchedOffMutesMusicAndEffectsAndTheOptionSwitchAppliesAtOnce) {
    store().SetInt("SoundOnOff", 0);
    Load();
    auto* sound = Vesk::scSound::Instance();
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->MuteBGM());
    EXPECT_TRUE(sound->MuteEffect());
    // The gift popup and the reward popup after it are closed first, since they would lie over the
    // option button.
    Press("Btn_Attendance_Get");
    Press("Btn_Reward_OK");
    Press("Btn_Option");
    ASSERT_TRUE(Shown("Lobby_Option"));
    // One tap writes the setting and lifts both mutes at once, without a reload.
    Press("Btn_Sound");
    EXPECT_EQ(store().GetInt("SoundOnOff"), 1);
    EXPECT_FALSE(sound->MuteBGM());
    EXPECT_FALSE(sound->MuteEffect());
}

TEST_F(LobbyScene, EffectsSwitchWritesTheSettingAndSaysWhatItIs) {
    Load();
    Press("Btn_Attendance_Get");
    Press("Btn_Reward_OK");
    Press("Btn_Option");
    ASSERT_TRUE(Shown("Lobby_Option"));
    EXPECT_EQ(LabelText("Label_Effects"), "Effects: On");
    // The stored flag is inverted: EffectOff is 1 when the label says Off. The second tap shows
    // that the switch goes back as well.
    Press("Btn_Effects");
    EXPECT_EQ(store().GetInt("EffectOff"), 1);
    EXPECT_EQ(LabelText("Label_Effects"), "Effects: Off");
    Press("Btn_Effects");
    EXPECT_EQ(store().GetInt("EffectOff"), 0);
    EXPECT_EQ(LabelText("Label_Effects"), "Effects: On");
}

TEST_F(LobbyScene, BonusTimerShowsZeroInItsLastSecondAndTheBoxIsReadyOneSecondLater) {
    // The box's start time is stored in local time, so the nine hours of the fixture's clock are
    // added before the timestamp is made.
    engine::SystemTime localNow = Noon() + 9h;
    // Exactly 600 seconds have passed, so the timer has reached zero but the box is not ready yet.
    // It becomes ready when more than the ten minutes have gone by.
    store().SetString("BounusBoxRegenTime", Vesk::Util::DatetimeToTimestamp(localNow - 600s));
    store().SetInt("BounusBoxActive", 0);
    store().SetInt("AttendanceCheck", DayNumber(Noon()));
    Load();
    EXPECT_EQ(BonusTimerText(), "0:0:0");
    EXPECT_TRUE(BonusTimerShown());
    clock->Advance(1s);
    Step();
    EXPECT_EQ(store().GetInt("BounusBoxActive"), 1);
    // The label is hidden a frame after the box turns ready, so one more step is needed before
    // looking.
    Step();
    EXPECT_FALSE(BonusTimerShown());

    Press("AD_Btn_Ob");
    EXPECT_EQ(store().GetInt("BounusBoxActive"), 0);
    EXPECT_EQ(store().GetInt("NumRewardVideo"), 1);
    // Opening the box starts the next wait from the present moment, which is one second after
    // localNow because the clock was advanced.
    EXPECT_EQ(store().GetString("BounusBoxRegenTime"),
              Vesk::Util::DatetimeToTimestamp(localNow + 1s));
    Press("AD_Btn_Ob");  // regenerating: nothing more
    EXPECT_EQ(store().GetInt("NumRewardVideo"), 1);
}

TEST_F(LobbyScene, AnUnreadableBonusStartTimeRestartsTheTimer) {
    // Two of these look like dates but lie far outside the usable range. They must be handled like
    // plain garbage, with a full timer and a new start time.
    for (const char* stored : {"garbage", "", "0001-01-01 00:00:00", "99999-01-01 00:00:00"}) {
        store().SetString("BounusBoxRegenTime", stored);
        store().SetInt("BounusBoxActive", 0);
        Load();
        EXPECT_EQ(BonusTimerText(), "0:10:0") << stored;
        EXPECT_EQ(store().GetString("BounusBoxRegenTime"),
                  Vesk::Util::DatetimeToTimestamp(Noon() + 9h))
            << stored;
        EXPECT_EQ(store().GetInt("BounusBoxActive"), 0) << stored;
        engine::World::Get().Reset();
    }
}

TEST_F(LobbyScene, StartRunHandsOnlyAnOwnedCharacterToTheRun) {
    store().SetInt("AttendanceCheck", DayNumber(Noon()));
    Load();
    // Pig_02 is not owned on a new device, as it is not for sale.
    CentreOn(ELobyCharacterType::Pig_02);
    Press("Btn_Start");
    EXPECT_TRUE(Shown("Not_Unpurchased character"));
    EXPECT_EQ(engine::World::Get().ActiveSceneName(), "Loby");
    // A refused start must leave no trace in the store, or the next visit would centre a character
    // the player does not own.
    EXPECT_FALSE(store().HasKey("InGameCharacterType"));

    CentreOn(ELobyCharacterType::Frog);
    Press("Btn_Start");
    // The choice is stored as the enum's number. The run scene is already active right after the
    // press, with no extra step.
    EXPECT_EQ(store().GetInt("InGameCharacterType"), int(ELobyCharacterType::Frog));
    EXPECT_EQ(engine::World::Get().ActiveSceneName(), "SampleScene");
}

TEST_F(LobbyScene, LanguagePanelShowsTheCurrentLanguageAndKeepsTheChoice) {
    store().SetInt("AttendanceCheck", DayNumber(Noon()));
    // A language that is none of the four on offer, so no toggle may appear chosen.
    ui::Localization::SetLanguage("Klingon");
    Load();
    Press("Btn_Option");
    Press("Btn_Language");
    EXPECT_TRUE(Shown("Lobby_Language"));
    EXPECT_TRUE(Shown("IMG_TOUCH"));
    for (const char* name : {"Button_Korean", "Button_English", "Button_Japan", "Button_China"})
        EXPECT_FALSE(Find(name)->GetComponent<ui::UIToggle>()->Value()) << name;

    Press("Button_Japan");
    EXPECT_EQ(ui::Localization::Language(), "Japan");
    EXPECT_EQ(store().GetString(LanguageChoice::kKey), "Japan");
    // The name plate under the panel changes in the same press, so labels already on screen are
    // translated again and not just those opened later.
    EXPECT_EQ(LabelText("Label_Center_Name"), "グレーネコ");
    Press("Btn_Language_Close");
    EXPECT_FALSE(Shown("Lobby_Language"));
    EXPECT_FALSE(Shown("IMG_TOUCH"));

    // Next start: the kept choice wins over the system's locale.
    ui::Localization::SetLanguage("English");
    // Stands in for a new start: the language was set to English just before, and the stored
    // choice must replace it.
    LanguageChoice::ApplyAtStart();
    EXPECT_EQ(ui::Localization::Language(), "Japan");
}

TEST(LanguageChoiceTest, FirstStartFollowsTheSystemLocaleWhenItIsOneOfTheFour) {
    // The first part of the locale decides, whether a hyphen or an underscore follows it and
    // whatever region or encoding comes after. A language outside the four gives an empty string,
    // which leaves the decision to the caller.
    EXPECT_EQ(LanguageChoice::FromLocale("ko_KR.UTF-8"), "Korean");
    EXPECT_EQ(LanguageChoice::FromLocale("ja_JP"), "Japan");
    EXPECT_EQ(LanguageChoice::FromLocale("zh-TW"), "China");
    EXPECT_EQ(LanguageChoice::FromLocale("en_GB.UTF-8"), "English");
    EXPECT_EQ(LanguageChoice::FromLocale("de_DE.UTF-8"), "");
    EXPECT_EQ(LanguageChoice::FromLocale("C"), "");
    EXPECT_EQ(LanguageChoice::FromLocale(""), "");
}

TEST_F(LobbyScene, UpgradeCostsFiftyCoinsAndFortyNineAreNotEnough) {
    store().SetInt("AttendanceCheck", DayNumber(Noon()));
    store().SetInt("Coin", 49);
    Load();
    Press("Btn_Upgrade");
    ASSERT_TRUE(Shown("Lobby_Upgrade"));
    EXPECT_EQ(LabelText("Label_JumP_Lv"), "LV0");
    EXPECT_EQ(LabelText("Label_Speed_Lv"), "LV0");
    Press("Btn_Jump_Upgrade");
    auto* animator = lobby()->LobbyUpgrade->GetComponent<engine::Animator>();
    // The refusal shows as an animation on the panel, while the purse and the level stay
    // untouched.
    EXPECT_TRUE(animator->IsInState("not enough coins"));
    EXPECT_EQ(store().GetInt("Coin"), 49);
    EXPECT_EQ(store().GetInt("JumpUpSpeed_Cat_01"), 0);

    // Exactly the price is enough and leaves 0. The store is changed while the panel is open, so
    // the purchase must read the purse at the press.
    store().SetInt("Coin", 50);
    Press("Btn_Jump_Upgrade");
    EXPECT_TRUE(animator->IsInState("Jump_Lv_UP"));
    EXPECT_EQ(store().GetInt("Coin"), 0);
    EXPECT_EQ(store().GetInt("JumpUpSpeed_Cat_01"), 1);
    EXPECT_EQ(LabelText("Label_JumP_Lv"), "LV1");
    EXPECT_EQ(LabelText("Label_TotalCoin"), "0");

    // 120 less the price of 50 leaves 70. Speed has its own key and its own animation, apart from
    // the jump level.
    store().SetInt("Coin", 120);
    Press("Btn_Speed_Upgrade");
    EXPECT_TRUE(animator->IsInState("Fest_Lv_UP"));
    EXPECT_EQ(store().GetInt("MoveSpeed_Cat_01"), 1);
    EXPECT_EQ(store().GetInt("Coin"), 70);
}

// Levels stop at the cap, where the run stops counting them: the button says MAX and takes no
// coins, an older save's higher level shows as the cap, and the panel says what a level does.
TEST_F(LobbyScene, UpgradesStopAtTheCapWhereTheButtonSaysMaxAndChargesNothing) {
    store().SetInt("AttendanceCheck", DayNumber(Noon()));
    store().SetInt("Coin", 500);
    // One level below the cap of 5, so the next purchase is the last one: 500 less 50 leaves 450,
    // and the button then turns to MAX.
    store().SetInt("JumpUpSpeed_Cat_01", 4);
    store().SetInt("MoveSpeed_Cat_01", 12);  // an older save sold levels without a cap
    Load();
    Press("Btn_Upgrade");
    // What a row shows in its buy button's place: the price, or MAX at the cap.
    auto buy = [&](const char* row) {
        engine::GameObject* r = Find(row);
        bool price = Util::FindChild(r, row == std::string("Jump_UP") ? "Btn_Jump_Upgrade"
                                                                      : "Btn_Speed_Upgrade")
                         ->ActiveInHierarchy();
        bool max = Util::FindChild(r, "Label_Max")->ActiveInHierarchy();
        // Price and MAX must exclude each other. A row that shows both or neither gives a text
        // that matches no expectation, so the failure says what went wrong.
        return price && !max ? std::string("price") : max && !price ? "MAX" : "both or none";
    };
    EXPECT_EQ(LabelText("Label_JumP_Lv"), "LV4");
    EXPECT_EQ(buy("Jump_UP"), "price");
    EXPECT_EQ(LabelText("Label_Speed_Lv"), "LV5");
    EXPECT_EQ(buy("Slow_Speed"), "MAX");

    Press("Btn_Jump_Upgrade");
    EXPECT_EQ(store().GetInt("JumpUpSpeed_Cat_01"), 5);
    EXPECT_EQ(store().GetInt("Coin"), 450);
    EXPECT_EQ(LabelText("Label_JumP_Lv"), "LV5");
    EXPECT_EQ(buy("Jump_UP"), "MAX");
    // Taps on MAX, and the handlers called directly, sell nothing.
    Press("Label_Max");
    // The handlers are called without the button, so the cap must hold inside them and not just in
    // what the panel shows.
    lobby()->JumpUpgrade();
    lobby()->SpeedUpgrade();
    EXPECT_EQ(store().GetInt("Coin"), 450);
    EXPECT_EQ(store().GetInt("JumpUpSpeed_Cat_01"), 5);
    // The surplus level is shown as LV5 but stays 12 in the store, so the save is not rewritten.
    EXPECT_EQ(store().GetInt("MoveSpeed_Cat_01"), 12);
    EXPECT_FALSE(
        lobby()->LobbyUpgrade->GetComponent<engine::Animator>()->IsInState("not enough coins"));

    // Another character starts again at its own levels and price.
    Press("Btn_Upgrade_Close");
    // Levels are stored under a key that ends in the character's name, so the purchases for Cat_01
    // do not count for Frog.
    CentreOn(ELobyCharacterType::Frog);
    Press("Btn_Upgrade");
    EXPECT_EQ(LabelText("Label_JumP_Lv"), "LV0");
    EXPECT_EQ(buy("Jump_UP"), "price");
    EXPECT_EQ(buy("Slow_Speed"), "price");
}

TEST_F(LobbyScene, TheUpgradePanelSaysWhatALevelDoesInEveryLanguage) {
    store().SetInt("AttendanceCheck", DayNumber(Noon()));
    Load();
    for (const char* language : {"English", "Korean", "Japan", "China"}) {
        // The language changes while the panel is closed, so the hint has to be built for the
        // current language at each opening.
        ui::Localization::SetLanguage(language);
        Press("Btn_Upgrade");
        std::string hint = LabelText("Label_Upgrade_Hint");
        EXPECT_NE(hint.find("0.5%"), std::string::npos) << language << ": " << hint;
        EXPECT_NE(hint.find("1.5%"), std::string::npos) << language << ": " << hint;
        EXPECT_NE(hint.find("LV5"), std::string::npos) << language << ": " << hint;
        // A brace left in the text would mean that a placeholder was not filled in. The two
        // percentages and the cap must appear as numbers.
        EXPECT_EQ(hint.find('{'), std::string::npos) << language << ": " << hint;
        // Fails if Get hands the key itself back in place of a text.
        EXPECT_NE(ui::Localization::Get("Loby_Upgrade_Max"), "Loby_Upgrade_Max") << language;
        Press("Btn_Upgrade_Close");
    }
}

// "Not enough coins!" shakes the panel; afterwards the panel is whole again and its close
// button is where it was, so a tap there closes it (the shake used to leave the panel shrunk
// to its pop-in size and the button elsewhere), every time.
TEST_F(LobbyScene, TheUpgradePanelClosesAfterNotEnoughCoins) {
    store().SetInt("AttendanceCheck", DayNumber(Noon()));
    store().SetInt("Coin", 10);
    Load();
    // The panel is opened three times, so a wrong size or position left behind by one shake shows
    // up in the next round.
    for (int attempt = 0; attempt < 3; ++attempt) {
        Press("Btn_Upgrade");
        ASSERT_TRUE(Shown("Lobby_Upgrade")) << attempt;
        Step(30);  // grown in
        // The spot is taken while the panel is at rest and tapped later as a fixed point, so a
        // button that has moved away is missed.
        auto close = ui::UICamera::ScreenCenterOf("Btn_Upgrade_Close");
        ASSERT_TRUE(close);
        Press("Btn_Jump_Upgrade");
        EXPECT_TRUE(
            lobby()->LobbyUpgrade->GetComponent<engine::Animator>()->IsInState("not enough coins"));
        // Waits 0, 40 and 80 frames in the three rounds.
        Step(attempt * 40);  // during the shake, as it ends, after it
        engine::Input::Queue({engine::InputEvent::Type::Down, 0, *close, {}});
        Step();
        engine::Input::Queue({engine::InputEvent::Type::Up, 0, *close, {}});
        Step(20);
        EXPECT_FALSE(Shown("Lobby_Upgrade")) << "attempt " << attempt;
        // An EXPECT does not stop the test, so a panel that stayed open is closed here to give the
        // next round a clean start.
        if (Shown("Lobby_Upgrade")) lobby()->CloseLobbyUpgrade();
        Step(20);
    }
}

TEST_F(LobbyScene, BackClosesTheTopPopupFirstAndOverTheBareLobbyAsksToQuit) {
    // One press of the back key, with a frame between down and up. The 20 frames after it let a
    // popup finish opening or closing before the next press.
    auto back = [&] {
        engine::Input::Queue({engine::InputEvent::Type::KeyDown, 0, {}, "escape"});
        Step();
        engine::Input::Queue({engine::InputEvent::Type::KeyUp, 0, {}, "escape"});
        Step(20);
    };
    Load();
    ASSERT_TRUE(Shown("Lobby_Attendance"));
    back();  // backing out of the day's gift takes the single gift
    EXPECT_FALSE(Shown("Lobby_Attendance"));
    EXPECT_EQ(store().GetInt("Coin"), 100);
    back();  // the reward popup
    EXPECT_FALSE(Shown("Reward_Coin_Popup"));
    EXPECT_FALSE(Shown("Lobby_Quit"));
    back();
    EXPECT_TRUE(Shown("Lobby_Quit"));
    // Back on the question means no: it closes the question and asks for no quit. Quitting needs
    // the Yes button, pressed below after the question is opened again.
    back();
    EXPECT_FALSE(Shown("Lobby_Quit"));
    EXPECT_FALSE(engine::World::Get().QuitRequested());
    back();
    Press("Btn_Quit_Yes");
    EXPECT_TRUE(engine::World::Get().QuitRequested());
}

TEST(UpgradeEffectTest, LevelsHelpALittleAndTheEffectStopsGrowingAtTheCap) {
    using UpgradeEffect::Factor;
    // The level cap is read from UpgradeEffect, not written as a number, so a new cap or step does
    // not break these checks.
    const float p = UpgradeEffect::kMovePerLevel;
    EXPECT_FLOAT_EQ(Factor(0, p), 1.0f);
    // A negative level counts as none, so a damaged save cannot make the character slower than its
    // base.
    EXPECT_FLOAT_EQ(Factor(-3, p), 1.0f);
    EXPECT_FLOAT_EQ(Factor(1, p), 1.0f + p);
    EXPECT_FLOAT_EQ(Factor(UpgradeEffect::kMaxEffectiveLevel, p),
                    1.0f + float(UpgradeEffect::kMaxEffectiveLevel) * p);
    // Far past the cap the factor equals the one at the cap, so a save with too many levels gains
    // nothing from them.
    EXPECT_FLOAT_EQ(Factor(1000, p), Factor(UpgradeEffect::kMaxEffectiveLevel, p));
}
