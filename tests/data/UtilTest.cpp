/*
 * Exercises the Util helpers against a fresh preference store and the global engine World. The
 * preference tests write through Util and read back through PlayerPrefs, or the reverse, so both
 * the returned value and the stored key are pinned down. The other tests cover child lookup, the
 * coin prize table and the position helpers; those that need objects build them in the World,
 * which is reset after each test.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "data/Util.h"
#include "engine/PreferenceStore.h"
#include "engine/World.h"

namespace {

using engine::PlayerPrefs;

class UtilTest : public ::testing::Test {
protected:
    engine::ScopedPreferenceStore store_{std::make_shared<engine::PreferenceStore>()};
    // The World is reached through a global accessor and outlives the fixture, so objects built by
    // one test would still be there for the next without this reset.
    void TearDown() override { engine::World::Get().Reset(); }
};

TEST_F(UtilTest, BoolWithInitialValueWritesOnce) {
    EXPECT_TRUE(Util::GetPrefsValueBool("SoundOnOff", true));
    EXPECT_EQ(PlayerPrefs::GetInt("SoundOnOff"), 1);
    // With 0 stored, the same call must return false: the initial value counts only while the key
    // is absent.
    PlayerPrefs::SetInt("SoundOnOff", 0);
    EXPECT_FALSE(Util::GetPrefsValueBool("SoundOnOff", true));
}

TEST_F(UtilTest, BoolWithoutInitialValueWritesNothing) {
    EXPECT_FALSE(Util::GetPrefsValueBool("SoundOnOff"));
    EXPECT_FALSE(PlayerPrefs::HasKey("SoundOnOff"));
    // Unlike LoginCache, which reads 2 as true, this helper reads 2 as false.
    PlayerPrefs::SetInt("Flag", 2);
    EXPECT_FALSE(Util::GetPrefsValueBool("Flag"));
    Util::SetPrefsValueBool("Flag", true);
    EXPECT_TRUE(Util::GetPrefsValueBool("Flag"));
}

TEST_F(UtilTest, IntsAndIndexedKeys) {
    Util::AddPrefsValueInt("Coin", 50);
    EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 50);
    EXPECT_EQ(Util::GetPrefsValueInt("Missing"), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("Missing"));
    PlayerPrefs::SetInt("PresentBoxState3", 2);
    EXPECT_EQ(Util::GetPrefsValueIntArray("PresentBoxState", 3), 2);
    // The index comes before the value: index 1 and value 3 end up as key PresentBoxState1 holding
    // 3.
    Util::SetPrefsValueIntArray("PresentBoxState", 1, 3);
    EXPECT_EQ(PlayerPrefs::GetInt("PresentBoxState1"), 3);
}

// Counters neither wrap nor go negative: a sum past the largest int stays there, a sum below 0
// is 0 (a damaged negative value is lifted by the next addition too).
TEST_F(UtilTest, CountersSaturateAtTheLargestIntAndNeverGoBelowZero) {
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        std::optional<int> stored;
        int added;
        int expected;
    };
    // The rows around 2147483600 pin the limit: adding 46 gives one below the largest int, 47
    // lands exactly on it and 100 would pass it, so it is held there.
    for (Case c : {Case{std::nullopt, 7, 7},
                   {std::nullopt, -50, 0},
                   {2'147'483'600, 100, kMax},
                   {2'147'483'600, 47, kMax},
                   {2'147'483'600, 46, kMax - 1},
                   {kMax, kMax, kMax},
                   {kMax, 1, kMax},
                   {kMax, -1, kMax - 1},
                   {30, -50, 0},
                   {30, -30, 0},
                   {10, std::numeric_limits<int>::min(), 0},
                   {-20, 5, 0},
                   {-20, 25, 5}}) {
        // Clears the previous row's value, so that a row with no stored value really starts
        // without the key.
        PlayerPrefs::DeleteAll();
        if (c.stored) PlayerPrefs::SetInt("Coin", *c.stored);
        Util::AddPrefsValueInt("Coin", c.added);
        EXPECT_EQ(PlayerPrefs::GetInt("Coin"), c.expected)
            << c.stored.value_or(-1) << " + " << c.added;
    }
}

TEST_F(UtilTest, StringsDistinguishAbsentFromEmpty) {
    // The optional is what tells a missing key from a stored empty string; PlayerPrefs::GetString
    // returns "" for both.
    EXPECT_FALSE(Util::GetPrefsValueString("Text").has_value());
    EXPECT_EQ(PlayerPrefs::GetString("Text"), "");
    Util::SetPrefsValueString("Text", "");
    ASSERT_TRUE(Util::GetPrefsValueString("Text").has_value());
    EXPECT_EQ(*Util::GetPrefsValueString("Text"), "");
}

TEST_F(UtilTest, FindChildIsDepthFirst) {
    engine::GameObject* root = engine::World::Get().Build("Root", [](engine::GameObject& r) {
        // The nested Target sits under the first child and the other one directly under the root.
        // A breadth-first search would return "later"; going down into First before moving on
        // returns "deep".
        auto* first = engine::GameObject::Create("First", &r);
        auto* deep = engine::GameObject::Create("Target", first);
        deep->SetTag("deep");
        auto* later = engine::GameObject::Create("Target", &r);
        later->SetTag("later");
    });
    auto* hit = Util::FindChild(root, "Target");
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->Tag(), "deep");
    // The search covers descendants only, so the starting object does not match its own name.
    EXPECT_EQ(Util::FindChild(root, "Root"), nullptr);
    EXPECT_EQ(Util::FindChild(hit, "Anything"), nullptr);
}

TEST_F(UtilTest, GachaCoinPrizes) {
    struct Case {
        float draw;
        // Upper bounds belong to the better prize: 0.1 still wins 2000 while 0.11 wins 500, and 70
        // wins 80 while 70.01 wins 50.
        int coins;
    } cases[] = {{0, 2000}, {0.1f, 2000}, {0.11f, 500}, {0.6f, 500}, {4, 400},
                 {50, 100}, {70, 80},     {70.01f, 50}, {100, 50}};
    for (const auto& c : cases) EXPECT_EQ(Util::CoinPrizeForDraw(c.draw), c.coins) << c.draw;
}

TEST_F(UtilTest, PositionHelpers) {
    engine::GameObject* o = engine::World::Get().Build("O", [](engine::GameObject&) {});
    Util::SetPosX(o, 1);
    Util::AddPosX(o, 0.5f);
    Util::SetPosY(o, 2);
    Util::AddPosY(o, -1);
    // The expected z of -2 below also fixes the value of WorldPosZ. The Add calls work on the
    // current coordinate: 1 + 0.5 = 1.5 for x and 2 - 1 = 1 for y.
    Util::SetPosZ(o, Util::WorldPosZ);
    auto p = o->transform().Position();
    EXPECT_FLOAT_EQ(p.x, 1.5f);
    EXPECT_FLOAT_EQ(p.y, 1.0f);
    EXPECT_FLOAT_EQ(p.z, -2.0f);
}

}  // namespace
