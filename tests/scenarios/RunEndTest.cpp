// What a run keeps when it ends or is left, the pause, heights as shown, and the run's labels.
#include <string>
#include <vector>

#include "RunSceneFixture.h"
#include "content/gameservices/GameServicesText.h"
#include "data/DataManager.h"
#include "data/HeightFormat.h"
#include "engine/Camera.h"
#include "online/GPGSMng.h"
#include "run/FallingBlockObject.h"
#include "run/RandomObject.h"
#include "run/RunSound.h"
#include "run/UFOObject.h"
#include "ui/UICamera.h"
#include "ui/UIPanel.h"

using engine::GameObject;
using State = Player::State;

namespace {

// Reads the store in use at the moment of the call, which the tests fill through the fixture's
// prefs.
int StoredInt(const char* key) {
    return engine::PlayerPrefs::GetInt(key);
}

}  // namespace

// ---------------------------------------------------------------- what a run keeps

TEST_F(RunScene, LeavingMidRunThroughThePausePanelKeepsTheBestHeight) {
    prefs.Store().SetFloat("BestScore", 10);
    prefs.Store().SetInt("Coin", 10);
    StartRiding();
    // Setting the player's fields directly takes the place of a real climb: 31.5 beats the stored
    // 10, and the two coins below make 12 with the 10 owned.
    player()->BestJump = 31.5f;  // a new best reached in this run
    player()->TotalCoin = 2;
    Step(3);
    Press("Btn_Pause");
    Press("Btn_PauseLobby");
    Step();
    EXPECT_EQ(engine::World::Get().ActiveSceneName(), "Loby");
    EXPECT_FLOAT_EQ(prefs.Store().GetFloat("BestScore"), 31.5f);
    EXPECT_EQ(StoredInt("Coin"), 12);
}

// The end of a run stores its gains; whatever follows adds only what was gained since.
TEST_F(RunScene, AFinishedRunsGainsAreStoredOnceWhateverFollows) {
    // What happens after the run has already been stored. Each of these may save again, and none
    // may add the same gains a second time.
    enum class Then { Nothing, Retry, Lobby, DoubleThenRetry, DoubleThenLobby, Quit, FocusLoss };
    struct Case {
        Then then;
        int coins;
    };
    // 10 coins owned and 3 gained make 13. Doubling adds the run's 3 once more, which gives 16,
    // and leaving afterwards must not change that.
    for (Case c : {Case{Then::Nothing, 13}, Case{Then::Retry, 13}, Case{Then::Lobby, 13},
                   Case{Then::DoubleThenRetry, 16}, Case{Then::DoubleThenLobby, 16},
                   Case{Then::Quit, 13}, Case{Then::FocusLoss, 13}}) {
        SetUp();
        // One store serves all the rounds, so the keys left by the previous case have to go before
        // the new amounts are set.
        prefs.Store().DeleteAll();
        prefs.Store().SetInt("Coin", 10);
        prefs.Store().SetInt("NumOfMakarong", 4);
        StartRiding();
        player()->TotalCoin = 3;
        player()->GainMakaron = 2;
        player()->TotalJump = 1;
        player()->BestJump = 100;
        player()->DoDead();  // far below the best: the retry screen, the run is over
        ASSERT_TRUE(Shown(ui()->RetryObj));
        EXPECT_EQ(StoredInt("Coin"), 13);
        EXPECT_EQ(StoredInt("NumOfMakarong"), 6);
        // Set once a run has really ended. The test for a run still in progress expects this key
        // to be absent.
        EXPECT_EQ(StoredInt("IsSenior"), 1);
        EXPECT_FLOAT_EQ(prefs.Store().GetFloat("BestScore"), 100);
        Step(45);  // the retry panel has risen
        switch (c.then) {
            case Then::Nothing:
                break;
            case Then::Retry:
                Press("Btn_Retry");
                break;
            case Then::Lobby:
                Press("Btn_Lobby");
                Step();
                break;
            case Then::DoubleThenRetry:
                Press("Btn_ADD");
                EXPECT_EQ(StoredInt("Coin"), 16) << "the doubled coins are kept at once";
                Press("Btn_Retry");
                break;
            case Then::DoubleThenLobby:
                Press("Btn_ADD");
                Press("Btn_Lobby");
                Step();
                break;
            case Then::Quit:
                // Tearing down the world stands for quitting the game. Its objects may save on the
                // way out, but the run's gains are already in the store.
                engine::World::Get().Reset();
                break;
            case Then::FocusLoss:
                engine::Input::Queue({engine::InputEvent::Type::FocusLost, 0, {}, {}});
                Step();
                break;
        }
        EXPECT_EQ(StoredInt("Coin"), c.coins) << int(c.then);
        // Macarons stay at 4 + 2 = 6 in every case: the doubling is for coins only.
        EXPECT_EQ(StoredInt("NumOfMakarong"), 6) << int(c.then);
    }
}

TEST_F(RunScene, QuittingOrLosingFocusMidRunKeepsItsGainsAndBestHeight) {
    for (bool quit : {false, true}) {
        SetUp();
        prefs.Store().DeleteAll();
        prefs.Store().SetInt("Coin", 10);
        StartRiding();
        player()->TotalCoin = 3;
        player()->GainMakaron = 1;
        player()->BestJump = 20;
        if (quit) {
            // Unlike in the test above, the run is still going on here, so this teardown is what
            // has to bring the gains and the best height into the store.
            engine::World::Get().Reset();
        } else {
            engine::Input::Queue({engine::InputEvent::Type::FocusLost, 0, {}, {}});
            Step();
        }
        EXPECT_EQ(StoredInt("Coin"), 13) << quit;
        EXPECT_EQ(StoredInt("NumOfMakarong"), 1) << quit;
        EXPECT_FLOAT_EQ(prefs.Store().GetFloat("BestScore"), 20) << quit;
        EXPECT_FALSE(prefs.Store().HasKey("IsSenior")) << "a run in progress is not a saved run";
        // After the reset there is no player or scene left to go on with, so only the round that
        // lost focus continues.
        if (quit) continue;
        // The run goes on and ends: what was kept is not counted again.
        Press("Btn_Resume");
        player()->Increase1Coin();
        player()->Increase1Coin();
        // The store already holds more than 10 by now, but this label keeps to the coins owned
        // when the run began. The gains, 3 before the focus loss and 2 after it, stand in the
        // label beside it.
        EXPECT_EQ(LabelText(ui()->InGameUICoinText.Get()), "10") << "owned before this run";
        EXPECT_EQ(LabelText(ui()->InGameUIPlusCoinText.Get()), " + 5");
        player()->TotalJump = 1;
        player()->BestJump = 100;
        player()->DoDead();
        // 10 + 3 + 2 = 15. If the end of the run added its whole total of 5 to what the focus loss
        // had stored, the first 3 coins would count twice.
        EXPECT_EQ(StoredInt("Coin"), 15);
        EXPECT_EQ(StoredInt("NumOfMakarong"), 1);
    }
}

// Coins and macarons are stored as they are picked up, so a process killed mid-run loses at
// most its last frame; a run that goes on to its end adds none of them a second time.
TEST_F(RunScene, PickupsAreStoredAsTheyHappenSoAKillMidRunKeepsThem) {
    for (bool kill : {true, false}) {
        SetUp();
        engine::PlayerPrefs::Store().DeleteAll();
        prefs.Store().SetInt("Coin", 10);
        prefs.Store().SetInt("NumOfMakarong", 4);
        StartRiding();
        // Collects the first active objects of an array by calling their reaction directly, with
        // no need to steer the character to them. The parameter is generic because coins and
        // macarons are different types.
        auto pick = [&](auto& objects, int count) {
            for (auto& ref : objects) {
                if (count == 0) break;
                // Passes over references whose object is gone and objects that are switched off,
                // neither of which the character could touch.
                if (!ref || !ref->gameObject().ActiveSelf()) continue;
                ref->DoIntersectReaction();  // the character touches it
                // A frame after each pickup, since the promise is that a kill loses no more than
                // the last frame.
                Step();
                --count;
            }
            ASSERT_EQ(count, 0) << "not enough of them on the column";
        };
        pick(manager()->CoinObjectArray, 3);
        pick(manager()->MakarongObjectArray, 2);
        EXPECT_EQ(LabelText(ui()->InGameUICoinText.Get()), "10") << "owned before this run";
        EXPECT_EQ(LabelText(ui()->InGameUIPlusCoinText.Get()), " + 3");
        if (kill) {
            KillAndRestart("SampleScene");
            EXPECT_EQ(StoredInt("Coin"), 13);
            EXPECT_EQ(StoredInt("NumOfMakarong"), 6);
            // After the restart a new run begins, so the 3 coins picked up before the kill now
            // belong to those owned beforehand: 13, where the same label read 10.
            EXPECT_EQ(LabelText(ui()->InGameUICoinText.Get()), "13");
        } else {
            // A jump of 1 against a best of 100 is too far off for a continue offer, so dying
            // leads straight to the retry screen.
            player()->TotalJump = 1;
            player()->BestJump = 100;
            player()->DoDead();  // the retry screen: the run's end stores its gains
            ASSERT_TRUE(Shown(ui()->RetryObj));
            Press("Btn_Lobby");
            Step();
            EXPECT_EQ(StoredInt("Coin"), 13) << "never twice";
            EXPECT_EQ(StoredInt("NumOfMakarong"), 6);
        }
        TearDown();
    }
}

// A continue for coins is paid from the coins owned before the run, as the label shows them.
TEST_F(RunScene, AContinueForCoinsIsPaidFromTheCoinsOwnedBeforeTheRun) {
    struct Case {
        int owned, picked;
        bool continued;
    };
    // A continue costs 50. With 50 owned it is granted, whether or not coins were picked up. With
    // 40 owned and 15 picked up the store holds 55, yet the offer stays, because the 15 do not
    // count towards the price.
    for (Case c : {Case{50, 0, true}, Case{50, 7, true}, Case{40, 15, false}}) {
        SetUp();
        engine::PlayerPrefs::Store().DeleteAll();
        prefs.Store().SetInt("Coin", c.owned);
        prefs.Store().SetFloat("BestScore", 10);
        StartRiding();
        for (int i = 0; i < c.picked; ++i) player()->Increase1Coin();
        // A jump that equals the best is close enough for the continue offer to come up.
        player()->TotalJump = 10;
        player()->BestJump = 10;
        player()->DoDead();
        ASSERT_TRUE(Shown(ui()->ContinueUI));
        // 60 frames are one second, longer than the 0.6 s in which the offer takes no tap.
        Step(60);
        ui()->DoContinueByCoin();
        EXPECT_EQ(!Shown(ui()->ContinueUI), c.continued) << c.owned << "+" << c.picked;
        // The store includes the pickups and the label does not: after 50 + 7 and a continue the
        // store holds 7 while the label shows 0. When refused, 40 + 15 stays at 55 and the label
        // at 40.
        EXPECT_EQ(StoredInt("Coin"), c.owned + c.picked - (c.continued ? 50 : 0));
        EXPECT_EQ(LabelText(ui()->InGameUICoinText.Get()),
                  std::to_string(c.owned - (c.continued ? 50 : 0)));
        TearDown();
    }
}

TEST_F(RunScene, NoDoubleCoinOfferForARunWithoutCoins) {
    // One coin is the smallest gain worth doubling, so 0 and 1 stand on either side of the rule.
    for (int coins : {0, 1}) {
        SetUp();
        prefs.Store().DeleteAll();
        StartRiding();
        player()->TotalCoin = coins;
        player()->TotalJump = 1;
        player()->BestJump = 100;
        player()->DoDead();
        Step(30);
        EXPECT_EQ(Shown("ADD_Before"), coins > 0) << coins;
    }
}

// ---------------------------------------------------------------- pause

TEST_F(RunScene, PauseHoldsTheSaucerFallingBlocksAndCollectibles) {
    StartRiding();
    Step(3);
    GameObject* block = SomeBlock();
    ASSERT_NE(block, nullptr);
    // The pause below is pressed while this block is still shaking, so it has to hold the
    // countdown to the fall as well as the fall itself.
    block->AddComponent<FallingBlockObject>()->SetIsFalling(true);  // starts its 0.2 s shake
    // The draw of the column is random and may leave no active coin, in which case the pointer
    // stays null and the checks on its turning are left out.
    CoinObject* coin = nullptr;
    for (auto& c : manager()->CoinObjectArray) {
        if (c && c->gameObject().ActiveInHierarchy()) coin = c.Get();
    }
    Press("Btn_Pause");
    ASSERT_TRUE(player()->bPause);
    GameObject* saucer = player()->UFOObject.Get();
    ASSERT_NE(saucer, nullptr);
    auto saucerAt = saucer->transform().Position();
    auto blockAt = block->transform().Position();
    auto coinTurn = coin ? coin->transform().Rotation() : engine::Quaternion{};
    // Two seconds, ten times the length of the shake: a block whose timer ran on during the pause
    // would have dropped by now.
    Step(120);
    // Compared exactly, without a tolerance, because a pause must stop the motion and not merely
    // slow it.
    EXPECT_EQ(saucer->transform().Position().x, saucerAt.x);
    EXPECT_EQ(block->transform().Position().x, blockAt.x);
    EXPECT_EQ(block->transform().Position().y, blockAt.y);
    if (coin) {
        // A turn about the vertical axis shows in the y and w parts of the quaternion.
        EXPECT_EQ(coin->transform().Rotation().y, coinTurn.y);
        EXPECT_EQ(coin->transform().Rotation().w, coinTurn.w);
    }

    Press("Btn_Resume");
    // Half a second covers whatever is left of the 0.2 s shake and still gives the block time to
    // drop.
    Step(30);
    EXPECT_LT(saucer->transform().Position().x, saucerAt.x) << "the saucer flies on after resume";
    EXPECT_LT(block->transform().Position().y, blockAt.y - 0.1f) << "the block falls on";
    EXPECT_EQ(player()->GetState(), State::STATE_ENTER) << "the rider is still on the saucer";
}

// ---------------------------------------------------------------- heights

TEST_F(RunScene, TheScoreTheTrophyAndTheContinueOfferShowOneHeight) {
    prefs.Store().SetFloat("BestScore", 10);
    StartRiding();
    // A climb past the best before the top of the jump raises the best: the trophy follows.
    ui()->UpdateCurrentScore(11.8f, player()->GetBestJump());
    EXPECT_EQ(LabelText(ui()->InGameUICurrentScore.Get()), "11.80M");
    EXPECT_EQ(LabelText(ui()->InGameUIBestScore.Get()), "11.80M");
    ui()->UpdateCurrentScore(10.5f, player()->GetBestJump());  // falling back
    // The score shows the highest point of the run, so a current height of 10.5 does not lower it
    // from 11.80.
    EXPECT_EQ(LabelText(ui()->InGameUICurrentScore.Get()), "11.80M");
    EXPECT_EQ(LabelText(ui()->InGameUIBestScore.Get()), "11.80M");

    // The two heights differ on purpose: the offer has to show the 11.8 reached at the top, not
    // the 10.5 of the last jump.
    player()->TotalJump = 10.5f;
    player()->BestJump = 11.8f;
    player()->DoDead();
    ASSERT_TRUE(Shown(ui()->ContinueUI));
    EXPECT_EQ(LabelText(Find("Label_ContinueHeight")), LabelText(ui()->InGameUICurrentScore.Get()));
}

TEST(HeightFormat, TheLeaderboardShowsWhatTheGameShows) {
    // Chosen around the rounding to two decimals: 2.125 and 2.375 lie exactly halfway between two
    // results, 99.999 carries over to 100.00, and zero still needs its decimals.
    for (float h : {15.239f, 0.005f, 2.125f, 2.375f, 87.25f, 11.8f, 99.999f, 123.4567f, 0.0f}) {
        std::string game = HeightFormat::Text(h, " m");
        EXPECT_EQ(content::gameservices::MetresText(GPGSMng::BestScoreToMillimetres(h)), game) << h;
    }
    EXPECT_EQ(HeightFormat::Text(15.239f), "15.24M");
    // The height is rounded to centimetres before it becomes millimetres, so 15.239 m is sent as
    // 15240 and not 15239. Otherwise the two texts could part in the last digit.
    EXPECT_EQ(GPGSMng::BestScoreToMillimetres(15.239f), 15240);
}

// ---------------------------------------------------------------- labels

TEST_F(RunScene, AnEdgeJumpShowsItsLabelAboveTheCharacterUntilTheTop) {
    StartRiding();
    GameObject* block = SomeBlock();
    ASSERT_NE(block, nullptr);
    // The second argument is the place along the block: 0.5 is its middle, and 0.03 is close
    // enough to the end to count as an edge jump and start a combo.
    JumpFrom(block, 0.03f);
    ASSERT_EQ(player()->GetComboCount(), 1);
    GameObject* label = engine::World::Get().Find("Label_EdgeJump");
    ASSERT_NE(label, nullptr) << "shown at the edge jump";
    EXPECT_EQ(label->Layer(), ui::kUILayer);
    // The label belongs to the UI camera and the character to the scene camera, so their world
    // positions cannot be compared. Each is turned into a viewport position by its own camera,
    // where 0 to 1 spans the screen.
    engine::Camera* scene = engine::Camera::Main();
    engine::Camera* uiCamera = ui::UICamera::MainCamera();
    ASSERT_TRUE(scene && uiCamera);
    auto at = uiCamera->WorldToViewportPoint(label->transform().Position());
    auto feet = scene->WorldToViewportPoint(player()->transform().Position());
    EXPECT_NEAR(at.x, feet.x, 0.02f);
    EXPECT_GT(at.y, feet.y + 0.03f) << "above the character";

    Step(60);  // past the top of the jump (0.7 s up)
    EXPECT_EQ(engine::World::Get().Find("Label_EdgeJump"), nullptr);
    JumpFrom(block, 0.5f);  // a plain jump shows nothing
    EXPECT_EQ(engine::World::Get().Find("Label_EdgeJump"), nullptr);
}

// ---------------------------------------------------------------- sound

TEST_F(RunScene, AFreshInstallGoingThroughTheLobbyHearsTheRun) {
    // The history is shared by the whole process, so notes from earlier tests would otherwise end
    // up in the list checked below.
    RunSound::ClearHistory();
    Load("Loby");
    Press("Btn_Attendance_Get");  // a fresh install's first lobby offers the day's gift
    Press("Btn_Reward_OK");
    Press("Btn_Start");
    Step();
    ASSERT_EQ(engine::World::Get().ActiveSceneName(), "SampleScene");
    Press("Btn_TutorialOK");  // the first run explains the game before its countdown
    Step(kCountdownFrames);
    ASSERT_EQ(player()->GetState(), State::STATE_WAIT_START);
    EXPECT_EQ(StoredInt("SoundOnOff"), 1);
    std::vector<std::string> mutes;
    // Picks out the mute notes alone, as the history may hold other entries. Comparing the whole
    // list afterwards means a second mute on the way through lobby and tutorial would fail the
    // test as well.
    for (const auto& note : RunSound::History()) {
        if (note.rfind("Mute ", 0) == 0) mutes.push_back(note);
    }
    EXPECT_EQ(mutes, std::vector<std::string>{"Mute 00"}) << "effects and music on";
}

// ---------------------------------------------------------------- collectibles

// The shipped tables keep coins and macarons coming at every level: the falling-block draw
// (which ends a block's turn when it hits) must not hit every block at any level.
TEST_F(RunScene, CoinsAndMacaronsAppearAtTheHighestLevelToo) {
    StartRiding();
    const int maxLevel = DataManager::Instance()->GetGameDataInteger("LevelAdvanceMaxLevel");
    // With a top level of 0 both rounds would run at level 0 and say nothing about high levels.
    ASSERT_GT(maxLevel, 0);
    for (int level : {maxLevel / 2, maxLevel}) {
        player()->TotalJump = 500;  // far above 50 m: falling blocks take part
        size_t coins = 0, macarons = 0, falling = 0;
        // Spawning is random, so the counts are summed over twenty rebuilds. The limits below are
        // low: more than 20 coins is just over one per rebuild.
        for (int i = 0; i < 20; ++i) {
            manager()->CurrentLevel = level;
            manager()->InitBlockChunk();  // spawns on every chunk at the current level
            coins += manager()->CoinObjectArray.size();
            macarons += manager()->MakarongObjectArray.size();
            for (const auto& chunk : manager()->arrBlockChunk) {
                for (const auto& child : chunk->Children())
                    falling += child->GetComponent<FallingBlockObject>() != nullptr;
            }
        }
        EXPECT_GT(coins, 20u) << "level " << level;
        EXPECT_GT(macarons, 2u) << "level " << level;
        // Guards the other side: coins and macarons must not be kept coming by taking the falling
        // blocks away.
        EXPECT_GT(falling, 20u) << "level " << level << ": the difficulty stays";
    }
}
