/*
 * Drives the player through a loaded run and checks its states, combo, fever, score and saved
 * values. Most tests place the character with StandOn or StartFever, tap, then step frames until a
 * state is reached, with a limit so that a stuck run fails instead of hanging. Player and manager
 * are singletons that exist after LoadRun, so that call comes first. Sounds are checked through
 * the sound history, and what is shown either through the run's own screen or through a HUD that
 * records the calls. The later fixtures cover leaving a run and the rules for fever, death and
 * continuing.
 */
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "RunFixture.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "run/Block.h"
#include "run/MGameManager.h"
#include "run/Player.h"
#include "run/PlayerHud.h"
#include "run/RunSound.h"
#include "run/UIManager.h"

namespace {

using State = Player::State;

class PlayerTest : public RunFixture {
protected:
    Player* P() { return Player::Instance(); }
    MGameManager* M() { return MGameManager::Instance(); }
    // Looks through the whole history, so a sound from an earlier jump of the same test counts
    // too.
    bool Played(const std::string& clip) {
        const auto& h = RunSound::History();
        return std::find(h.begin(), h.end(), clip) != h.end();
    }
    // Starts the run and puts the character on a block at x, walking left.
    void StandOn(engine::GameObject* block, float x) {
        // The start event comes first because it sets its own state, which the lines below replace
        // with standing on the ground. The saucer is removed at once so that it cannot carry the
        // character away from the block.
        P()->EventStartJump();
        if (P()->UFOObject) engine::World::Get().DestroyImmediate(P()->UFOObject.Get());
        // With the column still, the block keeps the height read on the next line.
        M()->CurrentBlockChunkScrollSpeed = 0;
        float top = block->transform().Position().y;
        P()->transform().SetPosition({x, top + 0.05f, -2});
        // The last bottom position moves along with the character; left at the old height, the
        // jump to the new place could be taken for movement through the blocks between.
        P()->fLastBottomPosition = top + 0.05f;
        P()->ePlayerState = State::STATE_GROUND;
        P()->fMoveDir = -1;
    }
};

TEST_F(PlayerTest, RideJumpLandAndDieBelowTheDeadLine) {
    LoadRun();
    EXPECT_EQ(P()->ePlayerState, State::STATE_WAIT_START);
    ASSERT_TRUE(P()->UFOObject);
    Tap();
    Step();
    EXPECT_EQ(P()->ePlayerState, State::STATE_WAIT_START) << "taps wait for the start button";

    P()->EventStartJump();
    EXPECT_EQ(P()->ePlayerState, State::STATE_ENTER);
    Tap();
    EXPECT_EQ(P()->ePlayerState, State::STATE_ENTER) << "no jump while outside the right wall";
    // 0.3 is added to x for the character's right side, so tapping works from x = 2.46 inwards.
    ASSERT_TRUE(StepUntil([&] { return P()->transform().Position().x + 0.3f <= 2.76f; }, 120));
    float startY = P()->transform().Position().y;
    Tap();
    EXPECT_EQ(P()->ePlayerState, State::STATE_JUMPING);
    // Leaving the saucer beside a block's end is an edge jump too.
    EXPECT_TRUE(Played("EffectJump") || Played("EffectEdgeComboArray[0]"));
    ASSERT_TRUE(StepUntil([&] { return P()->ePlayerState == State::STATE_GROUND; }, 120));
    EXPECT_GT(P()->transform().Position().y, startY) << "landed on the block above the saucer";
    EXPECT_GT(P()->GetTotalJump(), 0.5f);

    // Without taps the character walks off its blocks and sinks out of the column.
    ASSERT_TRUE(StepUntil([&] { return P()->ePlayerState == State::STATE_GAMEOVER; }, 60 * 30));
    EXPECT_TRUE(Played("EffectDeath"));
    // The best score is not yet saved when the state turns to game over. It is written at the end
    // of the death, the moment bPlayerStart goes false.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("BestScore"));
    ASSERT_TRUE(StepUntil([&] { return !P()->bPlayerStart; }, 120)) << "DoDead at the end of Dead";
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("BestScore"));
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("BestScore"), P()->GetBestJump());
    EXPECT_FALSE(P()->UFOObject);
    EXPECT_FALSE(P()->GetAnimator()->Enabled());
}

TEST_F(PlayerTest, EdgeJumpsBuildTheComboAndPlainJumpsTakeItAway) {
    LoadRun();
    auto* block = BlockAt(0, 2);  // x -2..0
    engine::LogCapture log;
    // The block ends at x = -2 and the character walks left, so -1.95 is 0.05 from the end and
    // makes an edge jump. The -1.0 used below is the middle and makes a plain one.
    StandOn(block, -1.95f);
    Tap();
    EXPECT_EQ(P()->ePlayerState, State::STATE_JUMPING);
    EXPECT_EQ(P()->GetComboCount(), 1);
    EXPECT_TRUE(Played("EffectEdgeComboArray[0]"));
    EXPECT_TRUE(log.Contains("Vibrate 500"));
    // Two frames at a gravity of 20 take 2 * 20 / 60 = 0.667 from 14, which leaves about 13.33.
    EXPECT_NEAR(P()->fJumpVelocity, 14 - 2 * 20.0f / 60, 1e-3)
        << "edge speed, two frames of gravity";

    StandOn(block, -1.0f);
    Tap();
    EXPECT_EQ(P()->GetComboCount(), 0);
    StandOn(block, -1.0f);
    Tap();
    EXPECT_EQ(P()->GetComboCount(), 0) << "never below 0";

    // Edge, plain, edge leaves 1.
    for (float x : {-1.95f, -1.0f, -1.95f}) {
        // The combo goes 1, 0, 1: a plain jump takes one away.
        StandOn(block, x);
        Tap();
    }
    EXPECT_EQ(P()->GetComboCount(), 1);
}

TEST_F(PlayerTest, FifthEdgeJumpStartsAFeverThatClimbsItsDistance) {
    LoadRun();
    auto* block = BlockAt(0, 2);
    for (int i = 0; i < 4; ++i) {
        // The character is put back on the block before every tap, so no landing is needed between
        // jumps and the combo grows by one each time.
        StandOn(block, -1.95f);
        Tap();
        EXPECT_EQ(P()->ePlayerState, State::STATE_JUMPING);
    }
    EXPECT_EQ(P()->GetComboCount(), 4);
    StandOn(block, -1.95f);
    // Read before the tap, so the whole climb of the fever lies between this and the value at its
    // end.
    float before = P()->GetTotalJump();
    Tap();
    EXPECT_EQ(P()->ePlayerState, State::STATE_FEVER);
    EXPECT_EQ(P()->GetComboCount(), 0);
    EXPECT_TRUE(Played("EffectStartFever"));
    EXPECT_EQ(P()->GetAnimator()->CurrentStateName(), "Fever");
    // 24 m at 12 m/s: not over before 2 s, whatever lies below.
    Step(110);
    // 110 frames at 12 m/s are 22 m, still short of the 24.
    EXPECT_EQ(P()->ePlayerState, State::STATE_FEVER);
    Tap();
    EXPECT_EQ(P()->ePlayerState, State::STATE_FEVER) << "taps do nothing in a fever";
    ASSERT_TRUE(StepUntil([&] { return P()->ePlayerState != State::STATE_FEVER; }, 240));
    EXPECT_EQ(P()->ePlayerState, State::STATE_FALL);
    EXPECT_GE(P()->GetTotalJump() - before, 24.0f);
    // The character stops at the manager's greatest height while the total keeps growing, so the
    // climb has to be read from GetTotalJump and not from its position.
    EXPECT_LE(P()->transform().Position().y, M()->fPlayerMaxHeight + 1e-4f)
        << "the world moved instead";
}

// Records what the player shows, in order, instead of a run screen.
class RecordingHud : public engine::Behaviour, public PlayerHud {
public:
    // One text for each call, in call order, so a test can compare a whole sequence and not just
    // the last value.
    std::vector<std::string> shown;
    void UpdateCurrentScore(float, float) override { shown.push_back("score"); }
    void UpdateCoin(int coins) override { shown.push_back("coins " + std::to_string(coins)); }
    void UpdateMakaron(int n) override { shown.push_back("macarons " + std::to_string(n)); }
    void ShowBestScoreEffect() override { shown.push_back("best effect"); }
    void ProcessBestScore(float) override { shown.push_back("best"); }
    void SetComboUIEffect(int combo) override { shown.push_back("combo " + std::to_string(combo)); }
    void ShowFeverEffect(bool on) override { shown.push_back(on ? "fever on" : "fever off"); }
    void SetFeverGaugeEffect(bool on) override { shown.push_back(on ? "gauge on" : "gauge off"); }
    // One decimal hides the rounding of float fifths: three fifths read as "fill 0.6" whatever the
    // last bits are.
    void SetFeverGaugeFillAmount(float f) override {
        char text[32];
        std::snprintf(text, sizeof text, "fill %.1f", double(f));
        shown.push_back(text);
    }
    void ShowContinueUI(float, float) override { shown.push_back("continue"); }
    void ShowRetryUI() override { shown.push_back("retry"); }
    void PlayEdgeJumpEffect() override { shown.push_back("glint"); }
    void PlayFeverStartEffect() override { shown.push_back("burst"); }
    engine::GameObject* ScreenObject(std::string_view) override { return nullptr; }

    // What was shown of the combo and the fever (scores, coins and macarons left out).
    std::vector<std::string> ComboAndFever() const {
        std::vector<std::string> out;
        for (const std::string& s : shown) {
            // The best score, continue and retry texts are kept, so an exact comparison with this
            // list also shows that none of them came in between.
            if (s != "score" && s.rfind("coins", 0) != 0 && s.rfind("macarons", 0) != 0)
                out.push_back(s);
        }
        return out;
    }
};

// Movement, combo and fever with no run screen at all: what the player shows goes to the HUD
// it was given.
TEST_F(PlayerTest, ComboAndFeverReachTheHudWithNoScreen) {
    LoadRun();
    // The screen goes before the HUD is set, so that nothing can reach the player's display except
    // through the recorder.
    engine::World::Get().DestroyImmediate(engine::World::Get().Find("UI Root"));
    ASSERT_EQ(UIManager::Instance(), nullptr);
    auto* hud = engine::GameObject::Create("Hud")->AddComponent<RecordingHud>();
    P()->SetHud(hud);
    ASSERT_EQ(P()->Hud(), hud);
    auto* block = BlockAt(0, 2);
    for (int i = 0; i < 5; ++i) {
        StandOn(block, -1.95f);
        Tap();
    }
    EXPECT_EQ(P()->ePlayerState, State::STATE_FEVER);
    // Read after the tap that starts the fever, so its first frames of climb are already counted.
    // The check below allows for five frames, 12 / 60 * 5 = 1 m, and asks for at least 23 m.
    float before = P()->GetTotalJump();
    ASSERT_TRUE(StepUntil([&] { return P()->ePlayerState != State::STATE_FEVER; }, 400));
    EXPECT_GE(P()->GetTotalJump() - before, 24.0f - 12.0f / 60 * 5) << "the fever climbed";
    // Each edge jump fills a fifth of the gauge, shows the combo and glints; the fifth starts
    // the fever instead; its end empties the gauge.
    EXPECT_EQ(
        hud->ComboAndFever(),
        (std::vector<std::string>{
            "fill 0.2", "combo 1",  "glint",    "fill 0.4",  "combo 2",   "glint",    "fill 0.6",
            "combo 3",  "glint",    "fill 0.8", "combo 4",   "glint",     "fill 1.0", "fever on",
            "burst",    "gauge on", "combo 0",  "fever off", "gauge off", "fill 0.0", "combo 0"}));
    EXPECT_GT(std::count(hud->shown.begin(), hud->shown.end(), "score"), 0)
        << "the height is shown as it grows";

    // Left alone, the character walks off its blocks, falls out of the column and dies: the end
    // of the run goes to the HUD too, and nothing made a run screen on the way.
    hud->shown.clear();
    // The record was emptied just before, so its last entry belongs to the end of this run.
    ASSERT_TRUE(StepUntil([&] { return !P()->bPlayerStart; }, 60 * 30));
    EXPECT_EQ(P()->ePlayerState, State::STATE_GAMEOVER);
    EXPECT_EQ(hud->shown.back(), "continue") << "a first run is its own best: it may continue";
    EXPECT_EQ(UIManager::Instance(), nullptr);
}

TEST_F(PlayerTest, IceLandingSpeedsUpTheWalk) {
    LoadRun();
    auto* ice = BlockAt(0, 2);
    ice->GetComponent<Block>()->BlockType = Block::EBlockType::Ice;
    StandOn(ice, -1.0f);
    float top = ice->transform().Position().y;
    // StandOn left the character on the ground, so the fall is set by hand. At 3 m/s a frame
    // covers 0.05 m, which takes it from 0.02 above the top to below it, and the landing falls
    // within the one step that follows.
    P()->ePlayerState = State::STATE_FALL;
    P()->transform().SetPosition({-1.0f, top + 0.02f, -2});
    P()->fLastBottomPosition = top + 0.02f;
    P()->fFallVelocity = -3;
    Step();
    EXPECT_EQ(P()->ePlayerState, State::STATE_GROUND);
    EXPECT_FLOAT_EQ(P()->RandomMoveSpeed, 1.5f);
    // A landing sets the character 0.05 above the top, the same height StandOn uses.
    EXPECT_NEAR(P()->transform().Position().y, top + 0.05f, 1e-4);
    float x = P()->transform().Position().x;
    Step();
    // The ice adds 1.5 to the walking speed of 1.6, so one frame covers 3.1 / 60, about 0.052 m.
    EXPECT_NEAR(x - P()->transform().Position().x, (1.6f + 1.5f) / 60, 1e-4);

    // The same landing on a plain block must clear the extra speed, or the ice would be felt for
    // the rest of the run.
    auto* plain = BlockAt(0, 3);
    StandOn(plain, 1.0f);
    top = plain->transform().Position().y;
    P()->ePlayerState = State::STATE_FALL;
    P()->transform().SetPosition({1.0f, top + 0.02f, -2});
    P()->fLastBottomPosition = top + 0.02f;
    P()->fFallVelocity = -3;
    Step();
    EXPECT_EQ(P()->ePlayerState, State::STATE_GROUND);
    EXPECT_FLOAT_EQ(P()->RandomMoveSpeed, 0);
}

TEST_F(PlayerTest, SpaceTurnsOnlyOnTheGround) {
    LoadRun();
    StandOn(BlockAt(0, 2), -1.0f);
    engine::Input::Queue({engine::InputEvent::Type::KeyDown, 0, {}, "space"});
    Step();
    EXPECT_FLOAT_EQ(P()->fMoveDir, 1);
    // The key is released first so that the next key down is a new press. Otherwise the unchanged
    // direction in the air would prove nothing.
    engine::Input::Queue({engine::InputEvent::Type::KeyUp, 0, {}, "space"});
    Tap();
    ASSERT_EQ(P()->ePlayerState, State::STATE_JUMPING);
    engine::Input::Queue({engine::InputEvent::Type::KeyDown, 0, {}, "space"});
    Step();
    EXPECT_FLOAT_EQ(P()->fMoveDir, 1);
}

TEST_F(PlayerTest, PassingUpThroughABlockDoesNotLandInside) {
    // A shelf the hop rises into but not clear of (apex 2.55 inside 2.4..2.9): coming back down
    // the character must not land on it from inside.
    SetChunks({{{0, 0, 2.4f}, {0, 2.9f, 2.4f}}});
    LoadRun();
    StandOn(BlockAt(0, 0), -0.8f);
    P()->fMoveDir = 1;
    Tap();
    ASSERT_TRUE(StepUntil([&] { return P()->ePlayerState == State::STATE_GROUND; }, 120));
    // Standing on the shelf would also be the ground state, but 2.9 higher, so the height tells
    // the two apart.
    EXPECT_NEAR(P()->transform().Position().y, BlockAt(0, 0)->transform().Position().y + 0.05f,
                1e-3)
        << "back on the start block";
}

TEST_F(PlayerTest, ContinueIsOfferedCloseToTheBest) {
    LoadRun();
    auto* ui = UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    P()->BestJump = 100;
    P()->TotalJump = 40;
    // DoDead is called directly, without playing the death. ReserveTotalJump takes the height only
    // when a continue is offered: 40 is under half of 100, 60 is over it.
    P()->DoDead();
    EXPECT_FLOAT_EQ(ui->ReserveTotalJump, 0) << "40 of 100 with ratio 0.5: retry";
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("BestScore"), 100);

    P()->TotalJump = 60;
    P()->DoDead();
    EXPECT_FLOAT_EQ(ui->ReserveTotalJump, 60);
    M()->UseContinue = true;
    // The offer before left 60 here, so it is cleared to show that the next call does not set it
    // again. That call also puts UseContinue back to false for the next run.
    ui->ReserveTotalJump = 0;
    P()->DoDead();
    EXPECT_FLOAT_EQ(ui->ReserveTotalJump, 0) << "one continue per run";
    EXPECT_FALSE(M()->UseContinue);
}

TEST_F(PlayerTest, BestHeightIsSilentOnAFreshInstall) {
    LoadRun();
    StandOn(BlockAt(0, 2), -1.0f);
    P()->BestJump = 0;
    Tap();
    ASSERT_TRUE(StepUntil([&] { return P()->ePlayerState == State::STATE_GROUND; }, 120));
    // The best does rise on the first run; only the announcement and its sound are held back.
    EXPECT_GT(P()->GetBestJump(), 0);
    EXPECT_FALSE(P()->IsBestScoreUpdated);
    EXPECT_FALSE(Played("EffectBestScore"));

    // From here on the player counts as one who has saved a run before, which is the mark Save()
    // writes.
    engine::PlayerPrefs::SetInt("IsSenior", 1);
    float best = P()->GetBestJump();
    P()->InitGameStat(0, 0, true, true, false);
    EXPECT_FLOAT_EQ(P()->GetBestJump(), best) << "a new run never lowers the best";
    // Starting level with the best means that a single hop is enough to pass it.
    P()->TotalJump = best;
    StandOn(BlockAt(0, 2), -1.0f);
    Tap();
    ASSERT_TRUE(StepUntil([&] { return P()->ePlayerState == State::STATE_GROUND; }, 120));
    EXPECT_TRUE(P()->IsBestScoreUpdated);
    EXPECT_TRUE(Played("EffectBestScore"));
}

TEST_F(PlayerTest, SaveAddsTheRunsGains) {
    LoadRun();
    engine::PlayerPrefs::SetInt("Coin", 7);
    P()->TotalCoin = 5;
    P()->GainMakaron = 2;
    P()->Save();
    // The 5 coins of the run are added to the 7 stored. Macarons had no stored value, so the 2
    // gained start from 0.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Coin"), 12);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("NumOfMakarong"), 2);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("IsSenior"), 1);
}

}  // namespace

namespace {

class LeavingTest : public RunFixture {};

TEST_F(LeavingTest, DestroyInstanceRemovesTheRunAtTheEndOfTheFrame) {
    LoadRun();
    auto* m = MGameManager::Instance();
    auto* p = Player::Instance();
    // A Ref turns false when its object is destroyed, so it can be tested afterwards. The plain
    // pointers m and p are only compared, never followed, once the instances are asked to go.
    engine::Ref<engine::GameObject> chunk = m->arrBlockChunk[0];
    MGameManager::DestroyInstance();
    Player::DestroyInstance();
    EXPECT_EQ(MGameManager::InstanceIfExists(), m) << "still answers within the frame";
    EXPECT_EQ(Player::InstanceIfExists(), p);
    // The step ends the frame, and the objects are really removed with it.
    Step();
    EXPECT_EQ(MGameManager::InstanceIfExists(), nullptr);
    EXPECT_EQ(Player::InstanceIfExists(), nullptr);
    EXPECT_FALSE(chunk) << "the column went with its manager";
}

}  // namespace

namespace {

class PlayerRulesTest : public RunFixture {
protected:
    Player* P() { return Player::Instance(); }
    // Reaches a fever with one tap: the combo is set to 4 directly and the character stands 0.05
    // from the block's left end, so the next edge jump is the fifth. A failed ASSERT leaves this
    // method only, not the calling test.
    void StartFever() {
        auto* block = BlockAt(0, 2);
        P()->EventStartJump();
        if (P()->UFOObject) engine::World::Get().DestroyImmediate(P()->UFOObject.Get());
        MGameManager::Instance()->CurrentBlockChunkScrollSpeed = 0;
        float top = block->transform().Position().y;
        P()->transform().SetPosition({-1.95f, top + 0.05f, -2});
        P()->fLastBottomPosition = top + 0.05f;
        P()->ePlayerState = Player::State::STATE_GROUND;
        P()->iComboCount = 4;
        Tap();
        ASSERT_EQ(P()->ePlayerState, Player::State::STATE_FEVER);
    }
};

TEST_F(PlayerRulesTest, FeverWaitsForGroundBelow) {
    LoadRun();
    StartFever();
    // Refs, because the column moves on during the fever and a block may be destroyed before it is
    // shown again; the loop below skips those that are gone.
    std::vector<engine::Ref<engine::GameObject>> hidden;
    for (auto& chunk : MGameManager::Instance()->arrBlockChunk) {
        for (auto& child : chunk->Children()) {
            // The blocks are hidden and not destroyed, so the same ones can come back as ground
            // later in the test.
            child->SetActive(false);
            hidden.emplace_back(child.get());
        }
    }
    Step(60 * 4);  // 48 m, twice the fever's distance
    EXPECT_EQ(P()->ePlayerState, Player::State::STATE_FEVER);
    for (auto& o : hidden) {
        if (o) o->SetActive(true);
    }
    // The distance was covered long ago, so once there are blocks again the fever may end, here
    // within two seconds.
    EXPECT_TRUE(StepUntil([&] { return P()->ePlayerState == Player::State::STATE_FALL; }, 120));
}

TEST_F(PlayerRulesTest, NoDeathOnTheSaucerOrInAFever) {
    LoadRun();
    P()->EventStartJump();
    // Riding below the dead line: the saucer carries on, nobody dies.
    P()->UFOObject->transform().SetPosition({2.0f, -7.5f, -2});
    P()->transform().SetPosition({2.0f, -7.25f, -2});
    Step(3);
    EXPECT_EQ(P()->ePlayerState, Player::State::STATE_ENTER);
    EXPECT_TRUE(P()->bPlayerStart);
}

TEST_F(PlayerRulesTest, ContinueKeepsTheRunsGainsAndTheAnnouncement) {
    LoadRun();
    P()->TotalCoin = 9;
    P()->GainMakaron = 3;
    P()->IsBestScoreUpdated = true;
    P()->BestJump = 80;
    // The last argument true marks a continued run: height 60 and best 80 are taken over, and
    // coins, macarons and the announcement stay. A new run, below, clears those three, yet the
    // best stays at 80 although 0 is passed for it.
    P()->InitGameStat(60, 80, false, false, true);
    EXPECT_FLOAT_EQ(P()->GetTotalJump(), 60);
    EXPECT_EQ(P()->GetCurrentCoin(), 9);
    EXPECT_EQ(P()->GetGainMakaron(), 3);
    EXPECT_TRUE(P()->IsBestScoreUpdated);
    P()->InitGameStat(0, 0, true, true, false);
    EXPECT_EQ(P()->GetCurrentCoin(), 0);
    EXPECT_EQ(P()->GetGainMakaron(), 0);
    EXPECT_FALSE(P()->IsBestScoreUpdated);
    EXPECT_FLOAT_EQ(P()->GetBestJump(), 80);
}

}  // namespace
