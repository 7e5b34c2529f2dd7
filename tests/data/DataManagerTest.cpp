/*
 * Checks the data tables the game ships with, then the lookup rules on small tables put in their
 * place. Instance gives a manager whose upgrade keys are already written, while Bare gives one on
 * which Init has not run, so a test can see what happens before it. The lookups read the public
 * table members directly, which is why replacing a table is enough to steer their answers.
 * Preferences and the world are renewed for every test.
 */
#include <gtest/gtest.h>

#include <set>

#include "data/DataManager.h"
#include "engine/PreferenceStore.h"
#include "engine/World.h"

namespace {

using engine::PlayerPrefs;

class DataManagerTest : public ::testing::Test {
protected:
    // A new store for each test, so that upgrade keys written by one cannot satisfy another.
    engine::ScopedPreferenceStore store_{std::make_shared<engine::PreferenceStore>()};
    // Runs before the store member is destroyed, so components still have their preferences while
    // the world is cleared.
    void TearDown() override { engine::World::Get().Reset(); }

    // A manager that has read the shipped tables, without the upgrade keys written yet.
    DataManager* Bare() {
        auto* o = engine::World::Get().Build(
            "DataManager", [](engine::GameObject& r) { r.AddComponent<DataManager>(); });
        return o->GetComponent<DataManager>();
    }
};

TEST_F(DataManagerTest, ShippedTablesAreComplete) {
    auto* data = DataManager::Instance();
    EXPECT_TRUE(data->MissingColumns().empty());
    ASSERT_EQ(data->GameData.size(), 1u);
    EXPECT_EQ(data->PlayerStat.size(), size_t(kCharacterCount));
    std::set<std::string> names;
    for (int c = 0; c < kCharacterCount; ++c) {
        auto type = ELobyCharacterType(c);
        // The text form of the type is the key of its row, so renaming an enum value or a row on
        // one side alone breaks this lookup.
        ASSERT_NE(data->GetPlayerStatByName(ToString(type)), nullptr) << ToString(type);
        EXPECT_NE(data->GetUIName(type), "None");
        // The set drops repeated names, so its final size equals the character count only when no
        // two are the same.
        names.insert(data->GetUIName(type));
        EXPECT_GT(data->GetJumpUpSpeed(type), 0);
        EXPECT_GT(data->GetMoveSpeed(type), 0);
    }
    EXPECT_EQ(names.size(), size_t(kCharacterCount)) << "display names are distinct";
    ASSERT_EQ(data->AchievementData.size(), 4u);
    for (int n = 1; n <= 4; ++n) {
        EXPECT_TRUE(
            data->GetAchievementData(std::to_string(n), "Label_Achievement_Num").has_value());
    }
    EXPECT_EQ(*data->GetAchievementData("3", "Label_Achievement_Num"), "1");  // 500 m reached: 1
}

TEST_F(DataManagerTest, InstanceIsKeptAndInitWritesUpgradeKeys) {
    auto* data = DataManager::Instance();
    EXPECT_EQ(DataManager::Instance(), data);
    EXPECT_EQ(data->iMakaronSubMax, 30);
    EXPECT_EQ(data->VibeLength, 500);
    EXPECT_TRUE(PlayerPrefs::HasKey("MoveSpeed_Dog"));
    EXPECT_TRUE(PlayerPrefs::HasKey("JumpUpSpeed_Cat_03"));
    // Init starts each checked upgrade at 0, and the key then exists, which AddStateValue depends
    // on.
    EXPECT_EQ(PlayerPrefs::GetInt("JumpUpSpeed_Cat_01"), 0);
}

TEST_F(DataManagerTest, AddStateValueNeedsTheKey) {
    auto* data = Bare();
    data->AddStateValue(EPlayerState::JumpUpSpeed, ELobyCharacterType::Dog);
    // The call is ignored when the key is missing: it neither creates the key nor counts the
    // upgrade for later.
    EXPECT_FALSE(PlayerPrefs::HasKey("JumpUpSpeed_Dog"));
    data->Init();
    data->AddStateValue(EPlayerState::JumpUpSpeed, ELobyCharacterType::Dog);
    // Init wrote 0 and the second call added 1; the first call left no trace. The move speed
    // counter is separate and stays at 0.
    EXPECT_EQ(data->GetStateValue(EPlayerState::JumpUpSpeed, ELobyCharacterType::Dog), 1);
    EXPECT_EQ(data->GetStateValue(EPlayerState::MoveSpeed, ELobyCharacterType::Dog), 0);
}

TEST_F(DataManagerTest, FallbacksWithoutARow) {
    auto* data = Bare();
    // Only Dog has a row here, twice, so Cat must fall back to defaults and Dog shows which
    // duplicate is used.
    data->PlayerStat = CSVReader::Parse(
        "Name,JumpUpSpeed,AddedEdgeJumpUpSpeed,MoveSpeed,UIName\nDog,9,3,1.5,Doggo\nDog,1,1,1,"
        "Other");
    auto cat = ELobyCharacterType::Cat;
    // The defaults differ per column: 2.5 for the jump, 5 for the edge bonus, but 0 for the move
    // speed.
    EXPECT_FLOAT_EQ(data->GetJumpUpSpeed(cat), 2.5f);
    EXPECT_FLOAT_EQ(data->GetAddedEdgeJumpUpSpeed(cat), 5.0f);
    EXPECT_FLOAT_EQ(data->GetMoveSpeed(cat), 0.0f);
    EXPECT_EQ(data->GetUIName(cat), "None");
    // The earlier of two rows with the same name answers.
    EXPECT_FLOAT_EQ(data->GetJumpUpSpeed(ELobyCharacterType::Dog), 9.0f);
    EXPECT_EQ(data->GetUIName(ELobyCharacterType::Dog), "Doggo");
}

TEST_F(DataManagerTest, AchievementsAnswerFromTheLaterRow) {
    auto* data = Bare();
    data->AchievementData = CSVReader::Parse("Num,Coin_Reward_Label\n1,100\n2,200\n1,300");
    // Number 1 appears twice and the later row answers, the opposite of the player table, where
    // the earlier one does.
    EXPECT_EQ(*data->GetAchievementData("1", "Coin_Reward_Label"), "300");
    EXPECT_EQ(*data->GetAchievementData("2", "Coin_Reward_Label"), "200");
    EXPECT_FALSE(data->GetAchievementData("5", "Coin_Reward_Label").has_value());
}

TEST_F(DataManagerTest, GameDataLookups) {
    auto* data = Bare();
    data->GameData =
        CSVReader::Parse("IntCell,FloatCell,Text,Base,Add\n4,2.5,abc,10,-2\n99,99,99,99,99");
    EXPECT_FLOAT_EQ(data->GetGameDataFloat("IntCell"), 4.0f);
    EXPECT_EQ(data->GetGameDataInteger("IntCell"), 4);
    EXPECT_FLOAT_EQ(data->GetGameDataFloat("FloatCell"), 2.5f);
    // A float cell is not truncated to 2; asked for as an integer it gives 0, the same answer as
    // text or a missing column.
    EXPECT_EQ(data->GetGameDataInteger("FloatCell"), 0);
    EXPECT_EQ(data->GetGameDataInteger("Text"), 0);
    EXPECT_EQ(data->GetGameDataInteger("Missing"), 0);
    // Base plus step times level: 10 + (-2) * 3 = 4.
    EXPECT_EQ(data->GetLevelGameDataInteger("Base", "Add", 3), 4);
    // The two columns may differ in type: 2.5 + 4 * 2 = 10.5.
    EXPECT_FLOAT_EQ(data->GetLevelGameDatafloat("FloatCell", "IntCell", 2), 10.5f);
}

TEST_F(DataManagerTest, NotForSale) {
    for (int c = 0; c < kCharacterCount; ++c) {
        auto type = ELobyCharacterType(c);
        // Exactly these two are marked; the loop also proves that no other character is.
        bool expected = type == ELobyCharacterType::Pig_02 || type == ELobyCharacterType::Cat_03;
        EXPECT_EQ(DataManager::IsNotForSaleCharacter(type), expected) << ToString(type);
    }
}

}  // namespace
