/*
 * Checks how one gacha draw chooses between a character and coins, using scripted numbers in place
 * of chance. The preference store decides what can be won: an owned character is no candidate, and
 * a flag records that the first draw is over. Every test starts with all characters for sale owned
 * and clears single flags to make candidates.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/ELobyCharacterType.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "lobby/GachaDraw.h"

namespace {

// A random source that answers from scripted lists.
struct Scripted {
    std::vector<int> integers;
    std::vector<float> reals;
    size_t nextInt = 0, nextReal = 0;
    // The requested ranges are ignored and the answers come in call order. Running out makes at()
    // throw, so a draw that asks for more numbers than expected fails the test. The lambdas hold
    // this object's address, so it must outlive the draw.
    GachaDraw::RandomSource Source() {
        return {[this](int, int) { return integers.at(nextInt++); },
                [this](float, float) { return reals.at(nextReal++); }};
    }
};

class GachaDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Resources::SetRoot(std::string(CC_SOURCE_DIR) + "/assets");
        OwnAllForSale();
    }
    void OwnAllForSale() {
        for (int t = 0; t < int(ELobyCharacterType::Max); ++t) {
            auto type = ELobyCharacterType(t);
            // These two are not for sale. They stay unowned so that the tests can show they are
            // never offered.
            if (type != ELobyCharacterType::Pig_02 && type != ELobyCharacterType::Cat_03)
                prefs.Store().SetInt("Has" + std::string(ToString(type)), 1);
        }
    }
    // A new empty store for each test, so the first-draw flag does not carry over.
    engine::ScopedPreferenceStore prefs{std::make_shared<engine::PreferenceStore>()};
};

TEST_F(GachaDrawTest, TheFirstDrawEverGoesForACharacterWhenOneIsLeft) {
    prefs.Store().SetInt("HasDog", 0);
    prefs.Store().SetInt("HasFrog", 0);
    EXPECT_EQ(GachaDraw::Candidates(),
              (std::vector{ELobyCharacterType::Dog, ELobyCharacterType::Frog}));
    Scripted random{{99, 1}, {}};  // a = 99 would mean coins on a later draw
    GachaDraw::Result result = GachaDraw::Draw(random.Source());
    ASSERT_TRUE(result.character);
    EXPECT_EQ(*result.character, ELobyCharacterType::Frog);
    // The value 1 means the first draw has been used up.
    EXPECT_EQ(prefs.Store().GetInt("IsFirstGacha"), 1);
}

TEST_F(GachaDrawTest, LaterDrawsPayCoinsBelowEightyFiveAndACharacterAbove) {
    prefs.Store().SetInt("IsFirstGacha", 1);
    prefs.Store().SetInt("HasDog", 0);
    // The first draw rolls 84 and takes the real number 50, worth 100 coins. The second rolls 85,
    // the lowest value for a character, and 0 picks the first candidate.
    Scripted random{{84, 85, 0}, {50}};
    EXPECT_EQ(GachaDraw::Draw(random.Source()).coins, 100);
    GachaDraw::Result second = GachaDraw::Draw(random.Source());
    ASSERT_TRUE(second.character);
    EXPECT_EQ(*second.character, ELobyCharacterType::Dog);
}

TEST_F(GachaDrawTest, WithNothingLeftToGetEveryDrawPaysFromThePrizeTable) {
    struct Case {
        float r;
        int coins;
    };
    // The cases sit on and beside the table's limits: 0.1 still pays 2000 while 0.11 already pays
    // 500. The first-draw flag is not set beforehand, so the first case also shows that a first
    // draw with no candidate pays coins.
    for (Case c : {Case{0.0f, 2000},
                   {0.1f, 2000},
                   {0.11f, 500},
                   {4, 400},
                   {50, 100},
                   {70.5f, 50},
                   {100, 50}}) {
        Scripted random{{10}, {c.r}};
        GachaDraw::Result result = GachaDraw::Draw(random.Source());
        EXPECT_FALSE(result.character) << c.r;
        EXPECT_EQ(result.coins, c.coins) << c.r;
    }
    // Not-for-sale characters are never candidates.
    EXPECT_TRUE(GachaDraw::Candidates().empty());
}

}  // namespace
