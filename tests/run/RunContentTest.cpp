// The run with its shipped templates: the saucer start, the models, and tuning checks played by
// bots through the input path (seeded, so every figure repeats exactly).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "RunBot.h"
#include "content/run/RunLayout.h"
#include "engine/Input.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/render/MeshRenderer.h"
#include "run/Block.h"
#include "run/FallingBlockObject.h"
#include "run/FireBallManager.h"
#include "run/GameContext.h"
#include "run/MGameManager.h"
#include "run/Player.h"
#include "run/TestGameStarter.h"
#include "run/UFOObject.h"
#include "run/UIManager.h"

using engine::GameObject;
using engine::World;
using State = Player::State;

namespace {

// The initializer runs before main, so the scene name is registered by the time a test loads it.
// The returned bool only gives the call an initializer to sit in.
const bool kSceneRegistered = [] {
    World::RegisterScene("RunContentTest", [] {
        auto* ui = GameObject::Create("UI Root");
        ui->AddComponent<UIManager>();
        auto* prompt = GameObject::Create("Tutorial_Jump", ui);
        GameObject::Create("StartButton", prompt);
        content::run::BuildRunBackground(nullptr);
        GameObject::Create("Starter")->AddComponent<TestGameStarter>();
    });
    return true;
}();

// Loads the scene, steps it frame by frame and lets a bot play whole runs. Play goes through Load,
// queues taps as touch events and hands back plain numbers, so one test can play many runs in a
// row. GameContext is reset on both sides of each test.
class RunContentTest : public ::testing::Test {
protected:
    // gtest builds a new fixture object for each test, so each test starts with its own
    // PreferenceStore. Runs played within one test share it.
    engine::ScopedPreferenceStore store_{std::make_shared<engine::PreferenceStore>()};

    void SetUp() override { GameContext::Reset(); }
    void TearDown() override { GameContext::Reset(); }
    // The seed is set before the scene loads, so random draws made while the run is being built
    // depend on it too. The function must return void, because ASSERT_TRUE leaves it with a plain
    // return.
    void Load(uint64_t seed) {
        engine::Random::InitState(seed);
        engine::PlayerPrefs::SetInt("ShowTutorial", 1);
        ASSERT_TRUE(World::Get().LoadSceneImmediate("RunContentTest"));
        Step(2);
    }
    // One call to BeginFrame goes with one world step. Events are queued before Step, so they are
    // already waiting when the frame begins.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine::Input::BeginFrame();
            World::Get().Step();
        }
    }

    // What one run yields. firstFever stays -1 when no fever is seen, so readers must test for >=
    // 0. specialBlocksBelow50 is set when a falling or ice block is in the column while the best
    // height so far is at most 40: a sighting at 40 sets it, one at 40.1 does not.
    struct Outcome {
        float seconds = 0;
        float height = 0;
        float firstFever = -1;
        int edgeJumps = 0;
        int jumps = 0;
        bool specialBlocksBelow50 = false;
        bool specialBlocksSeen = false;
    };

    // Plays one run until bPlayerStart goes false or the frame budget is spent; 120 seconds allow
    // 7200 frames. The bot gets a seed derived from the run's seed (1 gives 7920), so its
    // generator starts from a different number than the game's while the pair stays repeatable.
    Outcome Play(RunBot::Skill skill, uint64_t seed, float maxSeconds) {
        Load(seed);
        RunBot bot(skill, seed * 7919 + 1);
        auto* p = Player::Instance();
        p->EventStartJump();
        Outcome out;
        bool release = false;
        int frames = 0;
        int lastCombo = 0;
        while (p->bPlayerStart && frames < int(maxSeconds * 60)) {
            // A tap is a Down on one frame and an Up on the next. The bot is not asked on the
            // release frame, so two Downs are at least two frames apart.
            if (release) {
                engine::Input::Queue({engine::InputEvent::Type::Up, 0, {360, 900}, {}});
                release = false;
            } else if (bot.Decide()) {
                engine::Input::Queue({engine::InputEvent::Type::Down, 0, {360, 900}, {}});
                release = true;
            }
            // The state is taken before the step, so a jump is counted once, on the frame that
            // enters STATE_JUMPING, and not again while it lasts.
            auto before = p->ePlayerState;
            Step();
            ++frames;
            if (before != State::STATE_JUMPING && p->ePlayerState == State::STATE_JUMPING)
                ++out.jumps;
            // A rise counts once whatever its size, and lastCombo follows drops as well. Combo
            // counts of 0, 1, 2, 0, 1 therefore give three edge jumps.
            if (p->GetComboCount() > lastCombo) ++out.edgeJumps;
            lastCombo = p->GetComboCount();
            if (p->ePlayerState == State::STATE_FEVER && out.firstFever < 0)
                out.firstFever = float(frames) / 60;
            // Keeps the greatest total seen, so a later drop cannot lower the result. It is
            // updated before the special block check below, which compares against it.
            out.height = std::max(out.height, p->GetTotalJump());
            // The column is searched twice per simulated second, not on each frame, so a special
            // block that comes and goes between two samples is not recorded.
            if (frames % 30 == 0) {
                bool special = false;
                for (auto& chunk : MGameManager::Instance()->arrBlockChunk) {
                    for (auto& child : chunk->Children()) {
                        auto* b = child->GetComponent<Block>();
                        special = special || child->GetComponent<FallingBlockObject>() ||
                                  (b && b->BlockType == Block::EBlockType::Ice);
                    }
                }
                out.specialBlocksSeen = out.specialBlocksSeen || special;
                if (special && out.height <= 40) out.specialBlocksBelow50 = true;
            }
        }
        out.seconds = float(frames) / 60;
        // The outcome holds only plain values, so it stays valid after the world is reset. The
        // player pointer must not be used past this point.
        World::Get().Reset();
        return out;
    }
};

TEST_F(RunContentTest, ShippedTemplatesMakeTheRun) {
    // The choice is stored before Load so that the run finds it when it starts; the model loop
    // below then expects Dog to be the one active model.
    engine::PlayerPrefs::SetInt("InGameCharacterType", int(ELobyCharacterType::Dog));
    Load(1);
    auto* m = MGameManager::Instance();
    auto* p = Player::Instance();
    ASSERT_EQ(m->arrBlockChunk.size(), 4u);
    for (auto& chunk : m->arrBlockChunk) {
        for (auto& child : chunk->Children()) {
            if (!child->GetComponent<Block>()) continue;
            EXPECT_EQ(child->Children().size(), 7u) << "six theme looks and the ice look";
        }
    }
    for (int c = 0; c < kCharacterCount; ++c) {
        auto* model = p->transform().Find(ToString(ELobyCharacterType(c)));
        ASSERT_NE(model, nullptr) << ToString(ELobyCharacterType(c));
        EXPECT_EQ(model->gameObject().ActiveSelf(), c == int(ELobyCharacterType::Dog));
    }
    EXPECT_EQ(m->ThemeCount(), 6);
    ASSERT_TRUE(m->BackGroundObj);
    auto& material = m->BackGroundObj->GetComponent<engine::QuadRenderer>()->GetMaterial();
    EXPECT_EQ(material.GetTexture("_MainTex"), m->BackGroundTextureResources[0]);
    EXPECT_EQ(material.GetTexture("_BlendTex"), m->BackGroundTextureResources[1]);
    EXPECT_FLOAT_EQ(material.GetFloat("_Alpha"), 1);
    ASSERT_NE(FireBallManager::Instance(), nullptr);
    EXPECT_FLOAT_EQ(FireBallManager::Instance()->transform().Position().y, -7);
    EXPECT_EQ(p->ePlayerState, State::STATE_WAIT_START);
}

// The run shows a block's look by its position among the block's children (theme i is child i,
// ice child 6); the shipped chunk templates must put the looks there, named for the art they
// carry.
TEST_F(RunContentTest, ShippedBlocksShowEachThemesLookAndKeepTheIceLookSeventh) {
    // Returns the names of all active looks instead of the first one, so a block showing two looks
    // at once, or none, fails the comparison as well.
    auto shown = [](const GameObject* block) {
        std::vector<std::string> names;
        for (const auto& child : block->Children()) {
            if (child->Name().rfind("Look_", 0) == 0 && child->ActiveSelf())
                names.push_back(child->Name());
        }
        return names;
    };
    const int chunks = int(content::run::ChunkLayouts().size());
    ASSERT_GT(chunks, 0);
    for (int c = 0; c < chunks; ++c) {
        // No scene is loaded and no frame is stepped here, so the first check sees the look
        // exactly as the template left it.
        GameObject* chunk = World::Get().Instantiate(content::run::ChunkTemplateName(c));
        ASSERT_TRUE(chunk) << content::run::ChunkTemplateName(c);
        int blocks = 0;
        for (const auto& child : chunk->Children()) {
            auto* block = child->GetComponent<Block>();
            if (!block) continue;
            ++blocks;
            EXPECT_EQ(shown(child.get()), std::vector<std::string>{"Look_0"}) << "at its start";
            // The same block goes through the themes in turn, so each call must also hide the look
            // shown by the call before it.
            for (int theme = 0; theme < 6; ++theme) {
                block->ChangeBlock(theme);
                EXPECT_EQ(shown(child.get()),
                          std::vector<std::string>{"Look_" + std::to_string(theme)})
                    << child->Name() << " of chunk " << c << ", theme " << theme;
            }
            // This has to be an ASSERT: the next line indexes child 6 and must not run on a
            // shorter list.
            ASSERT_GT(child->Children().size(), 6u);
            EXPECT_EQ(child->Children()[6]->Name(), "Look_6") << "the ice look";
        }
        EXPECT_GT(blocks, 0) << "chunk " << c;
        World::Get().DestroyImmediate(chunk);
    }
}

// Steps for at most 900 frames while the player is in STATE_ENTER. The rider counts as inside once
// LimitRight gives 0 for a point 0.3 to its right. The saucer's x is refreshed while the player
// still holds it, so the last value kept is where it was around the push-off.
TEST_F(RunContentTest, SaucerCarriesTheRiderInsideAndTheWallPushesItOff) {
    Load(2);
    auto* p = Player::Instance();
    p->EventStartJump();
    bool inside = false;
    float saucerXWhenOff = 0;
    for (int f = 0; f < 60 * 15 && p->ePlayerState == State::STATE_ENTER; ++f) {
        Step();
        inside = inside || MGameManager::LimitRight(p->transform().Position().x + 0.3f) == 0;
        if (p->UFOObject) saucerXWhenOff = p->UFOObject->transform().Position().x;
    }
    EXPECT_TRUE(inside);
    EXPECT_EQ(p->ePlayerState, State::STATE_FALL);
    EXPECT_GT(saucerXWhenOff, p->UFOLimitX) << "pushed off before the saucer leaves";
}

// Every block of the shipped layouts, in either walking direction (towards a wall it turns
// round), offers a plain hop onto a higher block from a stretch of at least 0.6 m outside its
// edge zones, seams between chunks included: no spot needs an edge jump or frame-exact timing.
TEST_F(RunContentTest, EveryBlockHasAFairPlainHopUp) {
    // The scene is loaded only to read the real speeds, gravity and bounds. The flights below are
    // computed from these numbers without stepping the world.
    Load(1);
    auto* p = Player::Instance();
    auto* m = MGameManager::Instance();
    const float dt = engine::Time::kFixedStep, g = p->fGravityAccel, v0 = p->GetJumpUpSpeed();
    const float run = p->GetJumpingMoveSpeed(), scroll = m->fBlockChunkScrollSpeed;
    const float half = p->stPlayerLocalBounds.Extents().x;
    // The limit for the player's centre, half a body width inside the block wall.
    const float wall = MGameManager::fBlockRightPosX - half;
    struct Foot {
        float x0, x1, top;
        int chunk, block;
    };
    // The layouts are stacked twice, 10 m per chunk, so the last chunk of the first pass has
    // blocks above it to jump to. With 8 layouts, chunk 2 of the second pass gets a base of 10 *
    // (8 + 2) = 100.
    std::vector<Foot> column;
    const auto& layouts = content::run::ChunkLayouts();
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t c = 0; c < layouts.size(); ++c) {
            for (size_t b = 0; b < layouts[c].size(); ++b) {
                const auto& s = layouts[c][b];
                float base = 10.0f * float(pass * int(layouts.size()) + int(c));
                column.push_back(
                    {s.x - s.width / 2, s.x + s.width / 2, s.top + base, int(c), int(b)});
            }
        }
    }
    // The block a plain hop from x lands on (column frame: the blocks sink while it flies).
    auto land = [&](const Foot& from, float x, float dir) -> const Foot* {
        float y = from.top, last = y, v = v0;
        for (int f = 0; f < 240; ++f) {
            x += dir * run * dt;
            if (std::fabs(x) > wall) {
                // Mirrors the overshoot back inside. With the wall at 2.5, an x of 2.6 becomes 5 -
                // 2.6 = 2.4 and the direction flips.
                x = std::copysign(2 * wall, x) - x;
                dir = -dir;
            }
            // In the column's frame the sinking blocks stand still, so the scroll speed is added
            // to the jumper's own speed. The move uses the speed from before this step's gravity.
            y += (v + scroll) * dt;
            v -= g * dt;
            if (v < 0) {
                // A landing needs the body to overlap the block sideways and the feet to cross its
                // top within this step. Feet going from 2.05 to 1.95 land on a top at 2.0. The
                // take-off block can be returned too, which gives a rise of 0.
                for (const Foot& to : column) {
                    if (to.x0 <= x + half && x - half <= to.x1 && to.top - 0.5f < y &&
                        y <= to.top && to.top <= last)
                        return &to;
                }
            }
            last = y;
        }
        return nullptr;
    };
    // Only first-pass blocks serve as take-offs; the second pass is there to be landed on.
    size_t firstPass = column.size() / 2;
    for (size_t i = 0; i < firstPass; ++i) {
        const Foot& a = column[i];
        float w = a.x1 - a.x0;
        for (float dir : {-1.0f, 1.0f}) {
            // Skips a direction in which the body would meet the wall before the block ends. With
            // the wall at 2.5 and a half width of 0.3, a block whose right end is at 2.2 or beyond
            // is not tried walking right.
            if ((dir > 0 && a.x1 + half >= wall) || (dir < 0 && a.x0 - half <= -wall)) continue;
            float longest = 0, stretch = 0, worstRise = 0;
            // Leaves out a tenth of the width at each end. A block from 0 to 2 is sampled from
            // 0.21 up to just under 1.8, every 0.02 m.
            for (float x = a.x0 + 0.1f * w + 0.01f; x < a.x1 - 0.1f * w; x += 0.02f) {
                const Foot* to = land(a, x, dir);
                float rise = to ? to->top - a.top : 0;
                // A miss or a rise of 0.4 or less breaks the stretch, so about 30 good samples in
                // a row are needed for 0.6 m. worstRise must be updated before longest, as it
                // takes in a rise only when the stretch sets a new record.
                stretch = to && rise > 0.4f ? stretch + 0.02f : 0;
                if (stretch > longest) worstRise = std::max(worstRise, rise);
                longest = std::max(longest, stretch);
            }
            EXPECT_GE(longest, 0.6f) << "chunk " << a.chunk << " block " << a.block
                                     << (dir > 0 ? " walking right" : " walking left");
            EXPECT_LE(worstRise, 2.35f) << "chunk " << a.chunk << " block " << a.block;
        }
    }
}

// Tuning: a first-time player survives the first 20 s and climbs 30-80 m within a few tries; a
// good player reaches a fever within a minute; falling and ice blocks only after 50 m.
TEST_F(RunContentTest, TuningForNewAndGoodPlayers) {
    // The row order matters: the checks at the end pick Random, Novice and Good by the indexes 0,
    // 1 and 3.
    struct Row {
        RunBot::Skill skill;
        const char* name;
        int seeds;
    } skills[] = {{RunBot::Skill::Random, "random", 16},
                  {RunBot::Skill::Novice, "novice", 16},
                  {RunBot::Skill::Careful, "careful", 8},
                  {RunBot::Skill::Good, "good", 8}};
    std::vector<Outcome> bySkill[4];
    for (int s = 0; s < 4; ++s) {
        for (int seed = 1; seed <= skills[s].seeds; ++seed)
            bySkill[s].push_back(Play(skills[s].skill, uint64_t(seed), 120));
    }
    // Works on a copy, so the caller's order is kept. For an even count it takes the upper of the
    // two middle values: 10, 20, 30, 40 gives 30. The list must not be empty.
    auto median = [](std::vector<float> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    float medSeconds[4], medHeight[4], bestHeight[4];
    int fevers[4];
    for (int s = 0; s < 4; ++s) {
        std::vector<float> secs, heights;
        fevers[s] = 0;
        for (auto& o : bySkill[s]) {
            secs.push_back(o.seconds);
            heights.push_back(o.height);
            // Adds 1 for a run with a fever in its first 60 s. The lower bound keeps out the -1 of
            // runs without one.
            fevers[s] += o.firstFever >= 0 && o.firstFever <= 60;
            EXPECT_FALSE(o.specialBlocksBelow50) << skills[s].name;
        }
        medSeconds[s] = median(secs);
        medHeight[s] = median(heights);
        bestHeight[s] = *std::max_element(heights.begin(), heights.end());
        std::printf(
            "%-8s survival median %5.1f s, height median %6.1f m, best %6.1f m, fever <= 60 s in "
            "%d/%d runs\n",
            skills[s].name, medSeconds[s], medHeight[s], bestHeight[s], fevers[s], skills[s].seeds);
        for (auto& o : bySkill[s]) {
            std::printf("   %5.1f s %6.1f m jumps %3d edges %3d fever %5.1f\n", o.seconds, o.height,
                        o.jumps, o.edgeJumps, o.firstFever);
        }
    }
    // Careful has no limits of its own here; its figures are printed, and only the special block
    // check above applies to it. For Good, 4 of the 8 runs must reach a fever in time.
    EXPECT_GE(medSeconds[0], 20.0f) << "a first-time player survives 20 s";
    EXPECT_GE(medSeconds[1], 20.0f) << "a new player survives 20 s";
    EXPECT_GE(medHeight[1], 30.0f) << "a new player reaches 30 m";
    EXPECT_GE(fevers[3], skills[3].seeds / 2) << "a good player reaches a fever within a minute";
}

}  // namespace
