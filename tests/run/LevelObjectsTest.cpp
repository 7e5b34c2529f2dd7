/*
 * Checks blocks, falling blocks, coins and the saucer inside a loaded run, on objects the fixture
 * or the world makes. Each test calls LoadRun first, since the managers and the block column are
 * reached through it, then sets an object's state by hand and calls its methods or steps frames.
 * The block tests read the result from the children that are active, not from the block's own
 * fields.
 */
#include <cmath>
#include <string>
#include <vector>

#include "RunFixture.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "run/Block.h"
#include "run/FallingBlockObject.h"
#include "run/MGameManager.h"
#include "run/Player.h"
#include "run/RandomObject.h"
#include "run/UFOObject.h"

namespace {

class LevelObjectsTest : public RunFixture {};

// A block's looks by the names the block template gives them ("Look_0" to "Look_5" for the
// themes, "Look_6" for ice): a template whose child order disagrees with the themes shows the
// wrong look, which a test that only counted positions would not see.
constexpr int kIceLook = 6;

// Searches direct children only and gives null when the template has no such look.
engine::GameObject* Look(engine::GameObject* block, int look) {
    for (const auto& child : block->Children()) {
        if (child->Name() == "Look_" + std::to_string(look)) return child.get();
    }
    return nullptr;
}

std::vector<std::string> ShownLooks(const engine::GameObject* block) {
    std::vector<std::string> shown;
    for (const auto& child : block->Children()) {
        // Only the child's own flag is read, and the name prefix keeps other children, such as a
        // fire item, out of the list.
        if (child->Name().rfind("Look_", 0) == 0 && child->ActiveSelf())
            shown.push_back(child->Name());
    }
    return shown;
}

TEST_F(LevelObjectsTest, IceSurvivesResetAndThemeChanges) {
    LoadRun();
    auto* object = BlockAt(0, 1);
    auto* block = object->GetComponent<Block>();
    block->BlockType = Block::EBlockType::Ice;
    for (int look = 0; look <= kIceLook; ++look) ASSERT_TRUE(Look(object, look)) << look;
    // As the spawn makes an ice block: every look hidden but the ice one.
    for (auto& look : object->Children()) look->SetActive(false);
    Look(object, kIceLook)->SetActive(true);
    // Moves the block off its place first, so that the position checked after Init can only come
    // from Init.
    object->transform().SetLocalPosition({0, 0, 0});
    block->Init();
    EXPECT_FLOAT_EQ(object->transform().LocalPosition().x, 1.2f) << "back to its first place";
    EXPECT_TRUE(block->isNormal);
    // Theme 3 would show Look_3 on a themed block; ice must keep Look_6.
    block->ChangeBlock(3);
    EXPECT_EQ(ShownLooks(object), std::vector<std::string>{"Look_6"});
}

TEST_F(LevelObjectsTest, ThemeChangeShowsOneLookAndKeepsFireItems) {
    LoadRun();
    auto* object = BlockAt(0, 2);
    auto* block = object->GetComponent<Block>();
    block->BlockType = Block::EBlockType::Fire;
    block->MakeTrap();
    EXPECT_FALSE(block->isNormal);
    ASSERT_EQ(MGameManager::Instance()->FireItemObjectArray.size(), 1u);
    auto* item = &MGameManager::Instance()->FireItemObjectArray[0]->gameObject();
    EXPECT_EQ(item->Parent(), object);
    block->ChangeBlock(2);
    // The fire item is a child of the block just like the looks, so a theme change that hid every
    // child would hide it as well.
    EXPECT_TRUE(item->ActiveSelf());
    EXPECT_EQ(ShownLooks(object), std::vector<std::string>{"Look_2"});
    block->ChangeBlock(5);
    EXPECT_EQ(ShownLooks(object), std::vector<std::string>{"Look_5"});
}

TEST_F(LevelObjectsTest, FallingBlockShakesThenFalls) {
    LoadRun();
    auto* object = BlockAt(0, 0);
    auto start = object->transform().Position();
    auto* falling = object->AddComponent<FallingBlockObject>();
    Step();
    falling->SetIsFalling(true);
    falling->SetIsFalling(true);  // no second shake
    float maxJitter = 0;
    // The shake must still run after these 11 frames and be over after 4 more, so it lasts between
    // about 0.18 and 0.25 s. The small allowance on the 0.05 limit is for float rounding.
    for (int i = 0; i < 11; ++i) {
        Step();
        auto p = object->transform().Position();
        maxJitter = std::max({maxJitter, std::fabs(p.x - start.x), std::fabs(p.y - start.y)});
    }
    EXPECT_LE(maxJitter, 0.05f + 1e-5f);
    EXPECT_TRUE(falling->IsShake());
    Step(4);
    EXPECT_FALSE(falling->IsShake());
    float before = object->transform().Position().y;
    Step(30);
    // 1.2 m/s at level 0 from the shipped table.
    EXPECT_NEAR(before - object->transform().Position().y, 0.6f, 0.03f);
}

TEST_F(LevelObjectsTest, CoinCountsOnce) {
    LoadRun();
    auto* coin = engine::World::Get().Instantiate("Test/Coin");
    coin->transform().SetPosition({0, 0, -2});
    auto* c = coin->GetComponent<CoinObject>();
    MGameManager::Instance()->CoinObjectArray.emplace_back(c);
    engine::Bounds box({0, 0, -2}, {0.6f, 0.7f, 1});
    MGameManager::Instance()->InterSectCoin(box);
    // The coin is met twice through the manager and once more directly, yet counts as one.
    MGameManager::Instance()->InterSectCoin(box);
    c->DoIntersectReaction();
    EXPECT_EQ(Player::Instance()->GetCurrentCoin(), 1);
    EXPECT_FALSE(coin->ActiveSelf());
}

TEST_F(LevelObjectsTest, SaucerLogsEveryMiss) {
    LoadRun();
    auto* ufo = Player::Instance()->UFOObject->GetComponent<UFOObject>();
    engine::LogCapture log;
    EXPECT_FALSE(ufo->IsIntersect(engine::Bounds({0, 50, -2}, {1, 1, 1})));
    EXPECT_FALSE(ufo->IsIntersect(engine::Bounds({0, 60, -2}, {1, 1, 1})));
    // The saucer's own box is a hit and adds no line, so three calls leave a count of two.
    EXPECT_TRUE(ufo->IsIntersect(ufo->GetBox()));
    EXPECT_EQ(log.Count("333333333333333"), 2);
}

}  // namespace
