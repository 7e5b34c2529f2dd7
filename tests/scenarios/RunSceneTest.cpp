/*
 * Plays the run scene headless from loading to death, retry, continue and lobby, and checks what
 * the screen shows, what the player object holds and what the preference store keeps. Most tests
 * seed preferences, load the scene through the fixture, step past the countdown, then either press
 * controls by name or write fields such as TotalJump directly and call DoDead to reach an ending
 * without playing to it. Preferences that steer the loading have to be stored before Load or
 * StartRiding. Tests that loop over cases call SetUp again and wipe the store, so that one case's
 * keys do not steer the next. The two RunScreenText tests need no scene and check text functions
 * of UIManager alone.
 */
#include <array>
#include <string>

#include "RunSceneFixture.h"
#include "data/DataManager.h"
#include "engine/Log.h"
#include "engine/physics/Physics.h"
#include "run/RewardManager.h"
#include "run/RunSound.h"
#include "run/UpgradeEffect.h"
#include "ui/UIProgressBar.h"

using engine::GameObject;
using State = Player::State;

// ---------------------------------------------------------------- start of a run

// The first run explains the game first: the tutorial, then the countdown (the character on
// its saucer, fully inside the walls, all along), then the start prompt.
TEST_F(RunScene, FirstRunShowsTutorialThenCountdownThenTheStartPrompt) {
    Load();
    EXPECT_TRUE(Shown(ui()->TutorialUI));
    EXPECT_FALSE(Shown("ReadyGo"));
    EXPECT_FALSE(prefs.Store().HasKey("ShowTutorial")) << "seen once dismissed";
    EXPECT_TRUE(RiderInView());

    // These are enough frames to use up a whole countdown. Tutorial_Jump still being hidden
    // afterwards shows that no countdown was running behind the card.
    Step(kCountdownFrames);  // the tutorial waits for the player
    EXPECT_TRUE(Shown(ui()->TutorialUI));
    EXPECT_FALSE(Shown("Tutorial_Jump"));

    Press("Btn_TutorialOK");
    EXPECT_EQ(prefs.Store().GetInt("ShowTutorial"), 1);
    EXPECT_FALSE(Shown(ui()->TutorialUI));
    EXPECT_TRUE(Shown("ReadyGo"));
    EXPECT_TRUE(Shown("3"));
    EXPECT_TRUE(RiderInView());
    // The countdown began only with the dismissal, so its full length has to be stepped here,
    // whatever time passed while the card was open.
    Step(kCountdownFrames);
    EXPECT_FALSE(Shown("ReadyGo"));
    EXPECT_FALSE(Shown(ui()->TutorialUI));  // not a second time
    EXPECT_TRUE(Shown("Tutorial_Jump"));
    EXPECT_TRUE(RiderInView());
    EXPECT_EQ(player()->GetState(), State::STATE_WAIT_START);

    Press("StartButton");
    EXPECT_EQ(player()->GetState(), State::STATE_ENTER);
    EXPECT_FALSE(Shown("Tutorial_Jump"));
    EXPECT_TRUE(player()->bPlayerStart);
}

// The card is marked seen when it is dismissed: a game killed (or closed) while it shows
// brings it back on the next run.
TEST_F(RunScene, TheHowToPlayCardComesBackWhenTheGameEndedWhileItShowed) {
    // Each pass runs SetUp and TearDown by hand, inside the pair gtest runs around the whole test
    // body, so both have to bear being called repeatedly.
    for (bool kill : {true, false}) {
        SetUp();
        // The second pass has to begin as a first run again. A ShowTutorial key left from the
        // dismissal in the first pass would keep the card hidden.
        engine::PlayerPrefs::Store().DeleteAll();
        Load();
        Step(kCountdownFrames);
        ASSERT_TRUE(Shown(ui()->TutorialUI));
        if (kill) {
            KillAndRestart("SampleScene");
        } else {
            engine::World::Get().Reset();  // quit: the scene is torn down
            Load();
        }
        Step(kCountdownFrames);
        EXPECT_TRUE(Shown(ui()->TutorialUI)) << kill;
        Press("Btn_TutorialOK");
        // The restart follows the button press with no frame stepped between, so the mark must
        // already be stored by the press itself and not by a later save.
        KillAndRestart("SampleScene");
        Step(kCountdownFrames);
        EXPECT_FALSE(Shown(ui()->TutorialUI)) << kill;
        EXPECT_TRUE(Shown("Tutorial_Jump")) << kill;
        TearDown();
    }
}

// Every countdown (the first, after a retry, after a continue) shows the character standing on
// its saucer, inside the walls.
TEST_F(RunScene, TheCharacterStandsOnItsSaucerThroughEveryCountdown) {
    // With the tutorial marked as seen, the countdown starts with the loading and ReadyGo can be
    // expected before any step.
    prefs.Store().SetInt("ShowTutorial", 1);
    Load();
    ASSERT_TRUE(Shown("ReadyGo"));
    // Checks before stepping, at frames 0, 20 and so on up to 180. The ten passes step 200 frames,
    // so the check after the loop falls just past the countdown of 190.
    for (int frame = 0; frame < kCountdownFrames; frame += 20) {
        EXPECT_TRUE(RiderInView()) << frame;
        Step(20);
    }
    EXPECT_TRUE(RiderInView());
    ui()->ReTry();
    Step();
    ASSERT_TRUE(Shown("ReadyGo"));
    EXPECT_TRUE(RiderInView()) << "after a retry";
}

// The counterpart of the first run: with ShowTutorial stored, a single countdown's worth of frames
// leads to the start prompt with no button pressed.
TEST_F(RunScene, LaterRunsSkipTheTutorial) {
    prefs.Store().SetInt("ShowTutorial", 1);
    Load();
    Step(kCountdownFrames);
    EXPECT_FALSE(Shown(ui()->TutorialUI));
    EXPECT_TRUE(Shown("Tutorial_Jump"));
}

// ---------------------------------------------------------------- jumps, combo, fever

TEST_F(RunScene, EdgeJumpRaisesTheComboAndVibratesPlainJumpLowersIt) {
    StartRiding();
    GameObject* block = SomeBlock();
    ASSERT_NE(block, nullptr);
    // The vibration is observed only as a log line, so the capture has to exist before the jump.
    // Clearing the sound history likewise keeps sounds from the start of the run out of the checks
    // on its last entry.
    engine::LogCapture log;
    RunSound::ClearHistory();

    // SomeBlock returns a block at least 1.5 wide, so 0.03 of its width is 0.045 or more in from
    // the left edge: still on the block, yet near enough to count as an edge jump.
    JumpFrom(block, 0.03f);  // inside the outer tenth
    EXPECT_EQ(player()->GetComboCount(), 1);
    EXPECT_EQ(player()->GetState(), State::STATE_JUMPING);
    EXPECT_TRUE(log.Contains("Vibrate 500 ms"));
    ASSERT_FALSE(RunSound::History().empty());
    EXPECT_EQ(RunSound::History().back(), "EffectEdgeComboArray[0]");
    EXPECT_TRUE(Shown(ui()->ComboEffectUI));
    EXPECT_EQ(LabelText(Find("Label_combo")), "1 COMBO");
    // The gauge shows the combo as a share of the five needed for fever, so one edge jump gives
    // 0.2. The pointer is kept to read the same bar again after the plain jumps.
    auto* gauge = ui()->FeverGaugeWidget->GetComponent<ui::UIProgressBar>();
    EXPECT_FLOAT_EQ(gauge->Value(), 1.0f / 5.0f);

    // JumpFrom places the rider back on the block in STATE_GROUND with both speeds at zero, so
    // this jump need not wait for the previous one to land.
    JumpFrom(block, 0.5f);  // the middle: a plain jump
    EXPECT_EQ(player()->GetComboCount(), 0);
    EXPECT_EQ(RunSound::History().back(), "EffectJump");
    JumpFrom(block, 0.5f);  // never below 0
    EXPECT_EQ(player()->GetComboCount(), 0);
    EXPECT_FLOAT_EQ(gauge->Value(), 0.0f);
}

TEST_F(RunScene, FeverStartsOnTheFifthNetEdgeJumpAndEndsOnlyAfterItsDistanceOverGround) {
    StartRiding();
    GameObject* block = SomeBlock();
    ASSERT_NE(block, nullptr);
    // Edge, edge, plain, then four edges: five net edge jumps.
    const float jumps[] = {0.02f, 0.98f, 0.5f, 0.02f, 0.98f, 0.02f};
    // The count expected after each of the six jumps: an edge adds one and the middle takes one
    // away. The seventh jump, after the loop, would make it 5; it starts fever and the count goes
    // back to 0 instead.
    const int combos[] = {1, 2, 1, 2, 3, 4};
    for (int i = 0; i < 6; ++i) {
        JumpFrom(block, jumps[i]);
        EXPECT_EQ(player()->GetComboCount(), combos[i]) << "jump " << i;
        EXPECT_NE(player()->GetState(), State::STATE_FEVER);
    }
    // Read before the jump that starts fever, so the height gained can be compared with
    // fMaxFeverMoveDistance once fever is over.
    float before = player()->GetTotalJump();
    JumpFrom(block, 0.98f);
    ASSERT_EQ(player()->GetState(), State::STATE_FEVER);
    EXPECT_EQ(player()->GetComboCount(), 0);
    EXPECT_TRUE(Shown(ui()->FeverStartEffect));
    EXPECT_TRUE(Shown(ui()->FeverProcessEffect));
    EXPECT_TRUE(Shown(ui()->InGameFeverFace));
    EXPECT_TRUE(Shown(ui()->FeverGaugeEffect));
    EXPECT_TRUE(Shown("Cat_01"));  // the running character's face, and only it
    EXPECT_FALSE(Shown("Dog"));

    int frames = 0;
    // The limit of 2000 frames turns a fever that never ends into a failed assertion below instead
    // of an endless loop.
    while (player()->GetState() == State::STATE_FEVER && frames < 2000) {
        Step();
        ++frames;
    }
    ASSERT_EQ(player()->GetState(), State::STATE_FALL);
    EXPECT_GT(player()->GetTotalJump() - before, player()->fMaxFeverMoveDistance);
    // Covering the distance is not enough to end fever: there must also be something to land on.
    // The ray looks straight down from the rider and has to hit within 3.2 units.
    EXPECT_TRUE(
        engine::Physics::Raycast(player()->transform().Position(), engine::Vector3::Down(), 3.2f));
    EXPECT_FALSE(Shown(ui()->FeverStartEffect));
    EXPECT_FALSE(Shown(ui()->FeverGaugeEffect));
    EXPECT_FLOAT_EQ(ui()->FeverGaugeWidget->GetComponent<ui::UIProgressBar>()->Value(), 0.0f);
}

TEST_F(RunScene, LandingOnIceSpeedsUpTheWalkAndANormalLandingRemovesIt) {
    StartRiding();
    GameObject* block = SomeBlock();
    ASSERT_NE(block, nullptr);
    // Drops the rider from 0.3 above the middle of the block and steps until it lands, at most 30
    // frames. The type is changed on the same block, so the two landings differ in nothing else.
    auto land = [&](bool ice) {
        block->GetComponent<Block>()->BlockType =
            ice ? Block::EBlockType::Ice : Block::EBlockType::None;
        engine::Bounds b;
        MGameManager::TryGetFootHoldBounds(block, b);
        Player* p = player();
        p->transform().SetPosition({b.center.x, b.Max().y + 0.3f, -2});
        // Setting the transform does not touch this field, which would still hold a height from
        // before the move. It is set to the height of the drop so that the fall starts from there.
        p->fLastBottomPosition = b.Max().y + 0.3f;
        p->ePlayerState = State::STATE_FALL;
        p->fFallVelocity = -1;
        for (int i = 0; i < 30 && p->GetState() != State::STATE_GROUND; ++i) Step();
        EXPECT_EQ(p->GetState(), State::STATE_GROUND);
    };
    land(true);
    EXPECT_FLOAT_EQ(player()->RandomMoveSpeed, 1.5f);
    // The order matters: a speed of 0 shows that a normal landing removes the bonus only because
    // the ice landing has just left 1.5 behind.
    land(false);
    EXPECT_FLOAT_EQ(player()->RandomMoveSpeed, 0.0f);
}

// ---------------------------------------------------------------- end of a run

TEST_F(RunScene, FallingOffTheSaucerEndsTheRunAndWritesBestScore) {
    StartRiding();
    // Nobody taps: the rider is pushed off at the left wall and sinks below the dead line.
    int frames = 0;
    // Either end screen stops the wait, so a wrong choice of screen fails at the check below and
    // not by timeout. At 60 frames a second the limit is 50 seconds.
    while (!Shown(ui()->ContinueUI) && !Shown(ui()->RetryObj) && frames < 3000) {
        Step();
        ++frames;
    }
    ASSERT_LT(frames, 3000);
    EXPECT_TRUE(prefs.Store().HasKey("BestScore"));
    // A first run with no best height yet reaches its own best: a continue is offered.
    EXPECT_TRUE(Shown(ui()->ContinueUI));
    EXPECT_FALSE(player()->bPlayerStart);
}

TEST_F(RunScene, DeathOffersAContinueOnlyCloseToTheBestAndOncePerRun) {
    prefs.Store().SetFloat("BestScore", 100);
    StartRiding();
    ASSERT_FLOAT_EQ(manager()->fContinueRatio, 0.6f);
    struct Case {
        float height;
        bool offer;
    };
    // With a best of 100 and a ratio of 0.6 the border lies at 60: 59.9 goes to the retry screen
    // and 60.5 gets the offer. A height of 120, above the best, gets it too.
    for (Case c : {Case{40, false}, Case{59.9f, false}, Case{60.5f, true}, Case{120, true}}) {
        // The deaths follow each other without a restart, so the panel opened by the previous case
        // is hidden and the used continue cleared by hand before each one.
        ui()->ContinueUI->SetActive(false);
        ui()->RetryObj->SetActive(false);
        manager()->UseContinue = false;
        player()->TotalJump = c.height;
        player()->DoDead();
        EXPECT_EQ(Shown(ui()->ContinueUI), c.offer) << c.height;
        EXPECT_EQ(Shown(ui()->RetryObj), !c.offer) << c.height;
        // This holds even for the height of 120, so assigning TotalJump alone does not raise the
        // stored best.
        EXPECT_FLOAT_EQ(prefs.Store().GetFloat("BestScore"), 100) << "written at every death";
    }
    // The continue of this run is used: the next death goes to the retry screen.
    prefs.Store().SetInt("Coin", 50);
    // The last case, 120, left the offer open, and it is taken here for 50 coins. The guard frames
    // must pass first, since the offer does not take taps before then.
    Step(kContinueGuardFrames);
    Press("Btn_ContinueCoin");
    Step(kCountdownFrames);
    // A height of 90 is well above the border of 60 and would earn an offer by itself, so the
    // refusal comes from the continue already used.
    player()->TotalJump = 90;
    player()->DoDead();
    EXPECT_FALSE(Shown(ui()->ContinueUI));
    EXPECT_TRUE(Shown(ui()->RetryObj));
}

TEST_F(RunScene, ContinueForFiftyCoins) {
    struct Case {
        int coins;
        bool continues;
        int left;
    };
    // The exact price, one coin too few, and a surplus: 130 less 50 leaves 80.
    for (Case c : {Case{50, true, 0}, Case{49, false, 49}, Case{130, true, 80}}) {
        SetUp();
        // Wiping the store also removes a BestScore from the previous pass. With no best stored, a
        // height of 12 is enough for the offer.
        prefs.Store().DeleteAll();
        prefs.Store().SetInt("Coin", c.coins);
        StartRiding();
        // These are the run's own coins, apart from the stored "Coin". The amounts left, 0, 49 and
        // 80, do not include the 3, so at this point the run's gains have not been stored.
        player()->TotalCoin = 3;
        player()->GainMakaron = 2;
        player()->TotalJump = 12;
        player()->DoDead();
        ASSERT_TRUE(Shown(ui()->ContinueUI));
        EXPECT_EQ(LabelText(Find("Label_ContinueHeight")), "12.00M");
        Step(kContinueGuardFrames);
        Press("Btn_ContinueCoin");
        EXPECT_EQ(prefs.Store().GetInt("Coin"), c.left) << c.coins;
        EXPECT_EQ(Shown("Not_Enough money"), !c.continues) << c.coins;
        // When the coins do not suffice, nothing is taken and the offer stays open beside the
        // message.
        EXPECT_EQ(Shown(ui()->ContinueUI), !c.continues) << c.coins;
        if (c.continues) {
            EXPECT_TRUE(Shown("ReadyGo"));
            EXPECT_TRUE(manager()->UseContinue);
            EXPECT_FLOAT_EQ(player()->GetTotalJump(), 12);  // the held height
            EXPECT_EQ(player()->GetCurrentCoin(), 3);       // gains kept
            EXPECT_EQ(player()->GetGainMakaron(), 2);
            Step(kCountdownFrames);
            EXPECT_EQ(player()->GetState(), State::STATE_WAIT_START);  // a new saucer
        }
    }
}

TEST_F(RunScene, ContinueThroughTheBonusOfferAndClosingTheOffer) {
    StartRiding();
    player()->TotalJump = 5;
    player()->DoDead();
    Step(kContinueGuardFrames);
    // The store holds no coins here, so this way of continuing costs none. It is counted in
    // NumRewardVideo, and RewardType records what the reward was for.
    Press("Btn_ContinueAD");
    EXPECT_FALSE(Shown(ui()->ContinueUI));
    EXPECT_TRUE(Shown("ReadyGo"));
    EXPECT_EQ(prefs.Store().GetInt("NumRewardVideo"), 1);
    EXPECT_EQ(RewardManager::Instance()->RewardType, eRewardType::Reward_Continue);

    Step(kCountdownFrames);
    Press("StartButton");
    player()->TotalJump = 5;
    // The first continue of the run is used up. Without clearing the flag, the second death would
    // go straight to the retry screen and there would be no offer to close.
    manager()->UseContinue = false;
    player()->DoDead();
    Step(kContinueGuardFrames);
    Press("Btn_ContinueClose");
    EXPECT_FALSE(Shown(ui()->ContinueUI));
    EXPECT_TRUE(Shown(ui()->RetryObj));
}

TEST_F(RunScene, DoubleCoinOfferDoublesTheRunsCoins) {
    StartRiding();
    player()->TotalCoin = 7;
    player()->TotalJump = 1;
    // Both the stored best and the player's own are raised to 100, so a height of 1 lies far under
    // the border for a continue and the death leads to the retry screen.
    prefs.Store().SetFloat("BestScore", 100);
    player()->BestJump = 100;
    player()->DoDead();
    ASSERT_TRUE(Shown(ui()->RetryObj));
    Step(30);
    // Searches for the label below the button, not in the whole interface, so a Label_Coin
    // elsewhere cannot be picked up.
    EXPECT_EQ(LabelText(Util::FindChild(Find("Btn_ADD"), "Label_Coin")),
              "14");  // twice the run's coins, before taking it
    EXPECT_TRUE(Shown("ADD_Before"));
    EXPECT_FALSE(Shown("ADD_After"));
    Press("Btn_ADD");
    EXPECT_EQ(player()->GetCurrentCoin(), 14);
    EXPECT_FALSE(Shown("ADD_Before"));
    EXPECT_TRUE(Shown("ADD_After"));
    EXPECT_EQ(prefs.Store().GetInt("NumRewardVideo"), 1);
    EXPECT_EQ(LabelText(ui()->InGameUIPlusCoinText.Get()), " + 14");
}

TEST_F(RunScene, RetryShowsHeightsAndBoxesThenSavesGainsAndRebuildsTheColumn) {
    prefs.Store().SetInt("Coin", 10);
    prefs.Store().SetInt("NumOfMakarong", 40);
    prefs.Store().SetFloat("BestScore", 100);
    StartRiding();
    player()->TotalCoin = 5;
    player()->GainMakaron = 15;
    // Sets the highest point reached, which is what the screens show. The later TotalJump of 9
    // must not replace the 12.
    ui()->UpdateCurrentScore(12, 100);
    player()->TotalJump = 9;  // fell back from 12 to 9
    player()->DoDead();
    ASSERT_TRUE(Shown(ui()->RetryObj));
    EXPECT_EQ(LabelText(ui()->RetryUICurrentScore.Get()), "12.00M");
    EXPECT_EQ(LabelText(ui()->RetryUIBestScore.Get()), "100.00M");
    EXPECT_EQ(LabelText(ui()->InGameUICurrentScore.Get()), "12.00M");
    // The 40 stored macarons and the 15 of this run make 55. Boxes of 30 fill in order: 30 in the
    // first, 25 in the second, none in the others.
    const char* boxes[] = {"30/30", "25/30", "0/30", "0/30"};
    for (int i = 0; i < 4; ++i) {
        GameObject* box = Find("BOX_" + std::to_string(i + 1));
        EXPECT_EQ(LabelText(Util::FindChild(box, "Label_Macaron")), boxes[i]);
        // ActiveSelf reads the label's own flag. Shown would also be false if merely a parent were
        // hidden, and would prove less.
        EXPECT_FALSE(Util::FindChild(box, "Label_Openable")->ActiveSelf());
    }
    // The run is over: its gains are stored already, and the retry does not add them again.
    EXPECT_EQ(prefs.Store().GetInt("NumOfMakarong"), 55);
    EXPECT_EQ(prefs.Store().GetInt("Coin"), 15);

    // A Ref turns false once its object is destroyed, so it can be tested after the retry, where a
    // raw pointer would dangle.
    engine::Ref<GameObject> oldChunk = manager()->arrBlockChunk.front();
    Step(45);
    Press("Btn_Retry");
    // The same amounts as before the press: 10 + 5 coins and 40 + 15 macarons, each added once.
    EXPECT_EQ(prefs.Store().GetInt("Coin"), 15);
    EXPECT_EQ(prefs.Store().GetInt("NumOfMakarong"), 55);
    EXPECT_EQ(prefs.Store().GetInt("IsSenior"), 1);
    EXPECT_FALSE(Shown(ui()->RetryObj));
    EXPECT_FALSE(oldChunk) << "the column was made anew";
    EXPECT_EQ(manager()->arrBlockChunk.size(), 4u);
    EXPECT_EQ(player()->GetCurrentCoin(), 0);
    EXPECT_FLOAT_EQ(ui()->CurrentJumpMax, 0);
    EXPECT_TRUE(Shown("ReadyGo"));
    Step(kCountdownFrames);
    EXPECT_TRUE(Shown("Tutorial_Jump"));
}

TEST_F(RunScene, TheWayToTheLobbySavesAndTheLobbyStartsANewRun) {
    prefs.Store().SetInt("Coin", 10);
    StartRiding();
    player()->TotalCoin = 4;
    player()->TotalJump = 1;
    // Keeps the height of 1 far from the best, so the death opens the retry screen, where the
    // lobby button is, and not the continue offer.
    player()->BestJump = 100;
    player()->DoDead();
    Step(30);  // the retry panel has risen
    Press("Btn_Lobby");
    Step();
    EXPECT_EQ(engine::World::Get().ActiveSceneName(), "Loby");
    // The 10 coins stored before the run and the 4 gained in it.
    EXPECT_EQ(prefs.Store().GetInt("Coin"), 14);
    // The manager and the player go with the run scene; neither may outlive the change to the
    // lobby.
    EXPECT_EQ(MGameManager::InstanceIfExists(), nullptr);
    EXPECT_EQ(Player::InstanceIfExists(), nullptr);

    Step(5);
    // The first lobby of the day offers its gift first; then three steps right reach the Dog.
    Press("Btn_Attendance_Get");
    Press("Btn_Reward_OK");
    for (int i = 0; i < 3; ++i) Press("Btn_ScrollRight");
    Press("Btn_Start");
    Step();
    EXPECT_EQ(engine::World::Get().ActiveSceneName(), "SampleScene");
    EXPECT_EQ(prefs.Store().GetInt("InGameCharacterType"), int(ELobyCharacterType::Dog));
}

TEST_F(RunScene, BestHeightIsAnnouncedOnlyAfterTheFirstSavedRun) {
    // Both passes make the same jump and both record a best height. Only the IsSenior key differs,
    // and it alone decides whether the height is announced.
    for (bool senior : {false, true}) {
        SetUp();
        prefs.Store().DeleteAll();
        if (senior) prefs.Store().SetInt("IsSenior", 1);
        StartRiding();
        GameObject* block = SomeBlock();
        ASSERT_NE(block, nullptr);
        JumpFrom(block, 0.5f);
        Step(30);  // past the top of the jump
        EXPECT_GT(player()->GetBestJump(), 0);
        EXPECT_EQ(Shown(ui()->BestScoreAnimator), senior);
        EXPECT_EQ(Shown("Text_Best"), senior);
        EXPECT_EQ(player()->IsBestScoreUpdated, senior);
    }
}

TEST_F(RunScene, DistanceAchievementsAreReportedOneAtATimeAndOnce) {
    StartRiding();
    // A height of 250 passes two marks, but each call reports just the lowest one not yet
    // reported: 100 first, then 200. The third call finds nothing new, since 300 is not reached.
    ui()->ProcessBestScore(250);
    EXPECT_TRUE(Util::GetPrefsValueBool("achievement_100_meter"));
    EXPECT_FALSE(Util::GetPrefsValueBool("achievement_200_meter"));
    ui()->ProcessBestScore(250);
    EXPECT_TRUE(Util::GetPrefsValueBool("achievement_200_meter"));
    ui()->ProcessBestScore(250);
    EXPECT_FALSE(Util::GetPrefsValueBool("achievement_300_meter"));
}

TEST_F(RunScene, PauseStopsTheRunAndFocusLossPausesIt) {
    StartRiding();
    Step(3);
    EXPECT_TRUE(Shown(ui()->PauseButton));
    Press("Btn_Pause");
    EXPECT_TRUE(Shown(ui()->PauseUI));
    EXPECT_TRUE(player()->bPause);
    // While riding, the saucer carries the rider sideways, so an unchanged x after ten frames
    // shows that the run stands still.
    float x = player()->transform().Position().x;
    Step(10);
    EXPECT_FLOAT_EQ(player()->transform().Position().x, x);
    Press("Btn_Resume");
    EXPECT_FALSE(Shown(ui()->PauseUI));
    EXPECT_FALSE(player()->bPause);

    // The event waits in the input queue and takes effect in the next step, as a tap does.
    engine::Input::Queue({engine::InputEvent::Type::FocusLost, 0, {}, {}});
    Step();
    EXPECT_TRUE(Shown(ui()->PauseUI));
    EXPECT_TRUE(player()->bPause);
    // A second focus loss while paused leaves it paused.
    engine::Input::Queue({engine::InputEvent::Type::FocusLost, 0, {}, {}});
    // If focus loss toggled the pause instead of setting it, this second event would resume the
    // run.
    Step();
    EXPECT_TRUE(player()->bPause);
}

TEST_F(RunScene, ShareAsksForThePermissionFirst) {
    StartRiding();
    // The request is seen only through the log, so the capture must start before the call. That
    // the permission was asked for is also kept in the store, under a key ending in its name.
    engine::LogCapture log;
    ui()->DoCaptureScreenPermission();
    EXPECT_TRUE(log.Contains("RequestPermission android.permission.WRITE_EXTERNAL_STORAGE"));
    EXPECT_EQ(prefs.Store().GetInt("DevicePermission_android.permission.WRITE_EXTERNAL_STORAGE"),
              1);
}

// ---------------------------------------------------------------- texts

// Always two decimals, so "11.80M" beside "10.62M" keeps its width.
TEST(RunScreenText, HeightTextRoundsHalvesToEvenWithTwoDecimals) {
    struct Case {
        float height;
        const char* text;
    };
    // 2.125, 2.375 and 12.125 are exact in binary and so are true ties: the first goes down to
    // 2.12 and the second up to 2.38, each to an even last digit. A tiny negative such as -0.004
    // must not show as "-0.00M".
    for (Case c :
         {Case{2.125f, "2.12M"}, Case{2.375f, "2.38M"}, Case{7, "7.00M"}, Case{12.125f, "12.12M"},
          Case{0, "0.00M"}, Case{2.5f, "2.50M"}, Case{0.1f, "0.10M"}, Case{99.999f, "100.00M"},
          Case{11.8f, "11.80M"}, Case{-0.004f, "0.00M"}, Case{-1.5f, "-1.50M"}}) {
        EXPECT_EQ(UIManager::HeightText(c.height), c.text) << c.height;
    }
}

TEST(RunScreenText, BoxPreviewPoursMacaronsIntoTheEmptyBoxes) {
    struct Case {
        int stored, run;
        std::array<int, 4> states;
        std::array<const char*, 4> texts;
    };
    // A box with a state other than 0 shows full and takes no macarons, so in the third row the 10
    // go to the second box. In the last row four boxes hold 120 of the 200, and the rest appears
    // nowhere.
    const Case cases[] = {
        {40, 15, {0, 0, 0, 0}, {"30/30", "25/30", "0/30", "0/30"}},
        {0, 0, {0, 0, 0, 0}, {"0/30", "0/30", "0/30", "0/30"}},
        {10, 0, {2, 0, 3, 0}, {"30/30", "10/30", "30/30", "0/30"}},
        {200, 0, {0, 0, 0, 0}, {"30/30", "30/30", "30/30", "30/30"}},
    };
    for (const Case& c : cases) {
        auto texts = UIManager::BoxPreviewTexts(c.stored, c.run, 30, c.states);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(texts[size_t(i)], c.texts[size_t(i)]) << c.stored << " box " << i;
    }
    // A box that is not empty shows full whatever the box size is.
    EXPECT_EQ(UIManager::BoxPreviewTexts(0, 0, 50, {1, 0, 0, 0})[0], "30/30");
}

TEST_F(RunScene, PressingTheScreensControlsDoesNotJump) {
    StartRiding();
    Step(90);  // the saucer has carried the rider inside the walls: a tap would jump now
    Press("Btn_Pause");
    ASSERT_TRUE(player()->bPause);
    Press("Btn_Resume");
    // The rider is still on the saucer after two button presses. The tap below then does jump,
    // which shows that a press leaking into the play field would have been noticed here.
    EXPECT_EQ(player()->GetState(), Player::State::STATE_ENTER);
    Tap();
    EXPECT_EQ(player()->GetState(), Player::State::STATE_JUMPING);
}

// The run's speeds come from the run manager's character's table row; the upgrades that count
// are the ones bought for the character played, not the run manager's.
TEST_F(RunScene, TheUpgradesBoughtForThePlayedCharacterAreTheOnesThatCount) {
    using UpgradeEffect::Factor;
    prefs.Store().SetInt("ShowTutorial", 1);
    prefs.Store().SetInt("InGameCharacterType", int(ELobyCharacterType::Dog));
    prefs.Store().SetInt(DataManager::StateKey(EPlayerState::MoveSpeed, ELobyCharacterType::Dog),
                         3);
    prefs.Store().SetInt(DataManager::StateKey(EPlayerState::JumpUpSpeed, ELobyCharacterType::Dog),
                         2);
    // Cat_01 gets the highest level in both stats as a decoy: if its upgrades were the ones used,
    // the speeds below would not match levels 3 and 2.
    for (EPlayerState stat : {EPlayerState::MoveSpeed, EPlayerState::JumpUpSpeed})
        prefs.Store().SetInt(DataManager::StateKey(stat, ELobyCharacterType::Cat_01),
                             DataManager::kMaxStateLevel);
    Load();
    // The test can tell the two sources apart only while the run manager's character is not the
    // one played, hence an assertion and not an expectation.
    ASSERT_NE(manager()->GetCharacterType(), ELobyCharacterType::Dog);
    auto row = manager()->GetCharacterType();
    auto* data = DataManager::Instance();
    // The base speed comes from the manager's row and the factor from the Dog's level 3. The jump
    // speed below is built the same way with level 2.
    EXPECT_FLOAT_EQ(player()->GetJumpingMoveSpeed(),
                    data->GetMoveSpeed(row) * Factor(3, UpgradeEffect::kMovePerLevel));
    EXPECT_FLOAT_EQ(player()->GetJumpUpSpeed(),
                    data->GetJumpUpSpeed(row) * Factor(2, UpgradeEffect::kJumpPerLevel));
}
