/*
 * Checks the layout and rules of the run's block column in a small world whose block positions are
 * known. Tests that need live objects load the run first, then set positions, table cells or the
 * jump count by hand, and step a frame or rebuild the column before reading the chunks back. Table
 * cells act as random bounds: 1 makes a roll certain and 1000000 makes it practically impossible,
 * which turns random placement into fixed expectations. The manager and player come from their
 * singletons, so LoadRun has to precede any use of either instance.
 */
#include "RunFixture.h"
#include "data/DataManager.h"
#include "engine/World.h"
#include "run/Block.h"
#include "run/FallingBlockObject.h"
#include "run/MGameManager.h"
#include "run/Player.h"
#include "run/RandomObject.h"
#include "run/UIManager.h"

using engine::Bounds;

namespace {

class RunGeometryTest : public RunFixture {
protected:
    MGameManager* M() { return MGameManager::Instance(); }
    float ChunkY(int i) { return M()->arrBlockChunk[size_t(i)]->transform().Position().y; }
    // Sets a "GameData" cell of the loaded table.
    static void SetGameData(const char* column, int value) {
        // Edits the first row in place. Block tests do this after LoadRun and before
        // InitBlockChunk, which rolls the blocks again with the new bounds.
        DataManager::Instance()->GameData.front()[column] = value;
    }
    // A box of the character's size whose bottom is at y.
    static Bounds FeetBox(float x, float y) { return Bounds({x, y + 0.35f, -2}, {0.6f, 0.7f, 1}); }
};

TEST_F(RunGeometryTest, WallLimits) {
    // The result is the shift that brings x back to the wall at 2.76 on either side: 2.76 - 3 =
    // -0.24 and -2.76 + 3 = 0.24. Exactly on the wall it is 0.
    EXPECT_FLOAT_EQ(MGameManager::LimitRight(3), -0.24f);
    EXPECT_FLOAT_EQ(MGameManager::LimitLeft(0), 0);
    EXPECT_FLOAT_EQ(MGameManager::LimitLeft(-3), 0.24f);
    EXPECT_FLOAT_EQ(MGameManager::LimitRight(2.76f), 0);
    EXPECT_FLOAT_EQ(MGameManager::LimitLeft(-2.76f), 0);
}

TEST_F(RunGeometryTest, ColumnStacksAndRecyclesChunks) {
    LoadRun();
    ASSERT_EQ(M()->arrBlockChunk.size(), 3u);
    // Chunks stack 10 apart, so a recycled chunk goes to the highest y plus 10.
    EXPECT_FLOAT_EQ(ChunkY(0), 0);
    EXPECT_FLOAT_EQ(ChunkY(1), 10);
    EXPECT_FLOAT_EQ(ChunkY(2), 20);
    EXPECT_FLOAT_EQ(M()->arrBlockChunk[2]->transform().Position().z, -2);

    // Nothing moves before the start button; then one chunk passes the floor limit.
    Player::Instance()->EventStartJump();
    // With no scrolling, the y values set by hand are what the floor check sees in the next step.
    M()->CurrentBlockChunkScrollSpeed = 0;
    M()->arrBlockChunk[0]->transform().SetPosition({0, -8.87f, -2});
    Step();
    EXPECT_FLOAT_EQ(ChunkY(0), 30);

    // Two chunks leaving in one frame go to top + 10 and top + 20, in list order.
    M()->arrBlockChunk[1]->transform().SetPosition({0, -9, -2});
    // The top is at 30 here, so chunk 1 goes to 40 and chunk 2, handled after it, to 50, although
    // chunk 2 lies lower.
    M()->arrBlockChunk[2]->transform().SetPosition({0, -9.5f, -2});
    Step();
    EXPECT_FLOAT_EQ(ChunkY(1), 40);
    EXPECT_FLOAT_EQ(ChunkY(2), 50);
}

TEST_F(RunGeometryTest, ChunkAtTheFloorLimitStays) {
    LoadRun();
    Player::Instance()->EventStartJump();
    M()->CurrentBlockChunkScrollSpeed = 0;
    // Slightly higher than the -8.87 that gets a chunk recycled in the test before, so the limit
    // lies between the two values.
    M()->arrBlockChunk[0]->transform().SetPosition({0, -8.85f, -2});
    Step();
    EXPECT_FLOAT_EQ(ChunkY(0), -8.85f);
}

TEST_F(RunGeometryTest, EdgeIsTheOuterTenthOfABlock) {
    // The block spans -1.25 to 1.25 and a tenth of its width is 0.25, so the edge zones begin at
    // -1.0 and 1.0, those points included. At x = -1.4 the centre is off the block, but the 0.6
    // wide box still reaches -1.1 and touches it.
    SetChunks({{{0, 0, 2.5f}}});
    LoadRun();
    struct Case {
        float x;
        bool edge;
    } cases[] = {{-1.0f, true},  {-0.99f, false}, {0, false},
                 {0.99f, false}, {1.0f, true},    {-1.4f, true}};
    for (const auto& c : cases) {
        Bounds box = FeetBox(c.x, 0.05f);
        EXPECT_EQ(M()->IsEdgePosition(box, box.center - engine::Vector3{0, 0.35f, 0}), c.edge)
            << c.x;
    }
    // Far from any block nothing is an edge.
    EXPECT_FALSE(M()->IsEdgePosition(FeetBox(-1, 3), {-1, 3, -2}));
}

TEST_F(RunGeometryTest, IntersectPrefersAFallingBlock) {
    // The tops are at 0 and 0.2, both under the query's centre at -0.05 + 0.35 = 0.3, so either
    // block could be the answer.
    SetChunks({{{0, 0, 2.0f}, {0.2f, 0.2f, 2.0f}}});
    LoadRun();
    Bounds query = FeetBox(0, -0.05f);
    Bounds out({9, 9, 9}, {1, 1, 1});
    EXPECT_EQ(M()->InterSectBlockObj(query, out), BlockAt(0, 0))
        << "the lowest block below the centre";
    auto* falling = BlockAt(0, 1)->AddComponent<FallingBlockObject>();
    // Falling outranks being lowest: the same query now gives the upper block, and the out box
    // takes on that block's top and centre.
    falling->SetIsFalling(true);
    EXPECT_EQ(M()->InterSectBlockObj(query, out), BlockAt(0, 1));
    EXPECT_FLOAT_EQ(out.Max().y, 0.2f);
    EXPECT_FLOAT_EQ(out.center.x, 0.2f);

    Bounds untouched({9, 9, 9}, {1, 1, 1});
    EXPECT_EQ(M()->InterSectBlockObj(FeetBox(0, 5), untouched), nullptr);
    EXPECT_EQ(untouched.center.x, 9) << "no answer leaves the out box alone";
}

TEST_F(RunGeometryTest, NoFallingOrIceBlocksUpTo50Metres) {
    LoadRun();
    SetGameData("BaseFallingBlockRandom", 1);
    SetGameData("AddFallingBlockRandom", 0);
    SetGameData("BaseCoinRandom", 1000000);
    SetGameData("BaseMakaronRandom", 1000000);
    // This bound governs the ice roll. With 1 here as well, a block past 50 qualifies for both
    // kinds, which lets the test show that falling wins.
    SetGameData("BaseFireItemRandom", 1);
    SetGameData("AddFireItemRandom", 0);
    auto* player = Player::Instance();
    auto count = [&] {
        int falling = 0, ice = 0, blocks = 0;
        for (auto& chunk : M()->arrBlockChunk) {
            for (auto& child : chunk->Children()) {
                auto* block = child->GetComponent<Block>();
                if (!block) continue;
                ++blocks;
                falling += child->GetComponent<FallingBlockObject>() != nullptr;
                ice += block->BlockType == Block::EBlockType::Ice;
            }
        }
        return std::tuple{falling, ice, blocks};
    };
    // Exactly 50 still has no falling or ice blocks; 51 is the first value that does. The 15
    // blocks are three chunks of five.
    player->TotalJump = 50;
    M()->InitBlockChunk();
    auto [f0, i0, b0] = count();
    EXPECT_EQ(f0, 0);
    EXPECT_EQ(i0, 0);
    EXPECT_EQ(b0, 15);

    player->TotalJump = 51;
    M()->InitBlockChunk();
    auto [f1, i1, b1] = count();
    EXPECT_EQ(f1, b1) << "a bound of 1 always hits";
    EXPECT_EQ(i1, 0) << "a falling block takes nothing else";
}

TEST_F(RunGeometryTest, CoinBoundOfOneGivesEveryBlockACoin) {
    LoadRun();
    SetGameData("BaseCoinRandom", 1);
    SetGameData("AddCoinRandom", 0);
    M()->InitBlockChunk();
    EXPECT_EQ(M()->CoinObjectArray.size(), 15u);
    for (int b = 0; b < 5; ++b) {
        auto* block = BlockAt(1, b)->GetComponent<Block>();
        ASSERT_TRUE(block->Coin);
        EXPECT_FALSE(block->isNormal);
        auto coin = block->Coin->transform().Position();
        EXPECT_NEAR(coin.y, BlockAt(1, b)->transform().Position().y + 0.5f, 1e-5);
        // The coin hangs under the chunk, not under its block, so it travels with the chunk.
        EXPECT_EQ(block->Coin->gameObject().Parent(), M()->arrBlockChunk[1].Get());
    }
}

TEST_F(RunGeometryTest, IceBlocksAboveFiftyMetres) {
    LoadRun();
    // Falling has to be made improbable here, since a falling block does not become ice.
    SetGameData("BaseFallingBlockRandom", 1000000);
    SetGameData("BaseCoinRandom", 1000000);
    SetGameData("BaseMakaronRandom", 1000000);
    SetGameData("BaseFireItemRandom", 1);
    Player::Instance()->TotalJump = 60;
    M()->InitBlockChunk();
    auto* block = BlockAt(0, 0);
    EXPECT_EQ(block->GetComponent<Block>()->BlockType, Block::EBlockType::Ice);
    for (int look = 0; look < 7; ++look)
        EXPECT_EQ(block->Children()[size_t(look)]->ActiveSelf(), look == 6);
}

TEST_F(RunGeometryTest, LevelStopsAtTheTableMaximum) {
    LoadRun();
    // Ten level changes against a maximum of 3: the surplus calls leave the level at 3.
    SetGameData("LevelAdvanceMaxLevel", 3);
    for (int i = 0; i < 10; ++i) M()->ChangeGameLevel();
    EXPECT_EQ(M()->CurrentLevel, 3);
}

TEST_F(RunGeometryTest, ContinueKeepsTheScrollSpeedOfTheLevelReached) {
    LoadRun();
    EXPECT_FLOAT_EQ(M()->CurrentBlockChunkScrollSpeed, 0.5f);
    M()->CurrentLevel = 2;
    M()->GameStart();
    // The speed comes from level 2, before the level goes back to 0: 0.5 + 0.7 * 0.2 = 0.64.
    // Resetting the level first would give the base speed of 0.5.
    EXPECT_NEAR(M()->CurrentBlockChunkScrollSpeed, 0.5f + 0.7f * 0.2f, 1e-5);
    EXPECT_EQ(M()->CurrentLevel, 0);
}

TEST_F(RunGeometryTest, TutorialGatesTheFirstStart) {
    LoadRun(false);
    // The character waits on its saucer, but the run waits for the tutorial to be dismissed.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("ShowTutorial")) << "marked seen when dismissed";
    EXPECT_TRUE(Player::Instance()->UFOObject);
    EXPECT_NE(Player::Instance()->ePlayerState, Player::State::STATE_WAIT_START);
    EXPECT_FALSE(Player::Instance()->bPlayerStart);
    // Asking for a start again does not get past a tutorial that is still open.
    M()->GameStart();
    EXPECT_NE(Player::Instance()->ePlayerState, Player::State::STATE_WAIT_START)
        << "still waiting: nothing dismissed it";
    UIManager::Instance()->FinishTutorial();  // no countdown in this scene: the run starts
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("ShowTutorial"));
    EXPECT_TRUE(Player::Instance()->UFOObject);
    EXPECT_EQ(Player::Instance()->ePlayerState, Player::State::STATE_WAIT_START);
}

}  // namespace
