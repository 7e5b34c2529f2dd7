/*
 * Pins the save record's text format and its way between three places: the record's fields, the
 * packed JSON under the "savedata" preference key, and the separate preference keys for coins,
 * characters and achievements. Writing turns the fields into JSON with string values, which is
 * then packed; loading unpacks, parses and converts each value by lenient rules. The tests share a
 * fixture that gives each one an empty preference store and a new record, so any key found in the
 * store was put there by that test.
 */
#include <gtest/gtest.h>

#include "OnlineTestSupport.h"
#include "data/ELobyCharacterType.h"
#include "online/JsonWriter.h"
#include "online/SaveData.h"
#include "runtime/Util.h"

using engine::PlayerPrefs;

namespace {

// Numbers are written as quoted strings and the keys keep this fixed order; the float checks below
// depend on "_best_score" coming first.
const std::string kFresh =
    R"({"_best_score":"0","_has_character_bit_array":"","_coin":"0","_achievement_bit_array":"",)"
    R"("_housing_level":"0","_vibe_length":"0"})";

class SaveDataTest : public ::testing::Test, protected onlinetest::OnlineFixtureBase {
protected:
    SaveData record;
};

}  // namespace

TEST_F(SaveDataTest, FreshRecordTextAndItsPackedRoundTrip) {
    EXPECT_EQ(record.TotalFieldInfoUnzippedJson(), kFresh);
    EXPECT_EQ(Vesk::Util::UnzipString(Vesk::Util::ZipString(kFresh)), kFresh);
    EXPECT_EQ(record.ToString(),
              "Trace SaveData Status\nbest_score = 0\nhas_character_bit_array = \ncoin = 0\n"
              "achievement_bit_array = \nhousing_level = 0\nvibe_length = 0\n");
}

TEST_F(SaveDataTest, WritesNumbersAsStringsAndEscapesText) {
    record.set_best_score(123.45678f);
    record.set_coin(-15);
    record.set_housing_level(3);
    record.set_vibe_length(40);
    record.set_has_character_bit_array("1\"\\\b\f\n\r\t\x01\x7F\xC3\xA9\xF0\x9F\x98\x80");
    record.set_achievement_bit_array("10");
    EXPECT_EQ(
        record.TotalFieldInfoUnzippedJson(),
        R"({"_best_score":"123.4568","_has_character_bit_array":")"
        R"(1\"\\\b\f\n\r\t\u0001\u007f\u00e9\ud83d\ude00",)"
        R"("_coin":"-15","_achievement_bit_array":"10","_housing_level":"3","_vibe_length":"40"})");

    // Bytes that are not UTF-8 are written as U+FFFD, so the text always parses.
    record.set_achievement_bit_array("1\xFF\xC3");
    EXPECT_NE(
        record.TotalFieldInfoUnzippedJson().find(R"("_achievement_bit_array":"1\ufffd\ufffd")"),
        std::string::npos);

    // Floats use up to seven significant digits with no trailing zeros, and very small or large
    // ones switch to an upper-case exponent of at least two digits: 1e-5 gives "1E-05".
    struct Case {
        float value;
        const char* text;
    } floats[] = {{120.0f, "120"},  {123.5f, "123.5"},    {0.1f, "0.1"},    {-2.25f, "-2.25"},
                  {1e-5f, "1E-05"}, {1.5e10f, "1.5E+10"}, {87.25f, "87.25"}};
    for (const auto& f : floats) {
        record.set_best_score(f.value);
        auto text = record.TotalFieldInfoUnzippedJson();
        // Cutting at the first comma isolates the opening brace and the best score, as that pair
        // comes first and its text holds no comma.
        EXPECT_EQ(text.substr(0, text.find(',')),
                  std::string(R"({"_best_score":")") + f.text + "\"");
    }
}

TEST_F(SaveDataTest, ReadingConvertsEachValueByTheRecordsRules) {
    // JSON numbers round half to even (12.5 gives 12, 13.5 gives 14, -2.5 gives -2), while a
    // string must be a whole integer: a leading plus is accepted, but a trailing space or a
    // fraction gives 0. Values outside the int range give 0 instead of wrapping, and the last of
    // two equal keys wins.
    struct Case {
        const char* json;
        int coin;
    } cases[] = {
        {R"({"_coin":"abc"})", 0},
        {R"({"_coin":12.5})", 12},
        {R"({"_coin":13.5})", 14},
        {R"({"_coin":-2.5})", -2},
        {R"({"_coin":"99999999999"})", 0},
        {R"({"_coin":99999999999})", 0},
        {R"({"_coin":"-2147483648"})", -2147483648},
        {R"({"_coin":"+7"})", 7},
        {R"({"_coin":"7 "})", 0},
        {R"({"_coin":"12.5"})", 0},
        {R"({"_coin":true})", 0},
        {R"({"_coin":"5","_coin":"6"})", 6},
    };
    for (const auto& c : cases) {
        // Starting from 77 shows that an unreadable value overwrites the field with 0 and doesn't
        // leave the old coin count. The insert still returns true, so its result speaks for the
        // object, not for each value in it.
        record.set_coin(77);
        EXPECT_TRUE(record.InsertDataFromUnzippedJson(c.json)) << c.json;
        EXPECT_EQ(record.coin(), c.coin) << c.json;
    }

    // Text fields accept a bare number as its digits, and null reads as empty text.
    EXPECT_TRUE(record.InsertDataFromUnzippedJson(
        R"({"_best_score":"1.5e2","_has_character_bit_array":1100,"_achievement_bit_array":null})"));
    EXPECT_FLOAT_EQ(record.best_score(), 150.0f);
    EXPECT_EQ(record.has_character_bit_array(), "1100");
    EXPECT_EQ(record.achievement_bit_array(), "");
    // Infinity, NaN, a value beyond the float range and a leading space each give 0; the 9 set
    // beforehand proves that the field was written.
    for (const char* bad : {R"({"_best_score":"inf"})", R"({"_best_score":"1e99"})",
                            R"({"_best_score":" 3"})", R"({"_best_score":"NaN"})"}) {
        record.set_best_score(9.0f);
        record.InsertDataFromUnzippedJson(bad);
        EXPECT_EQ(record.best_score(), 0.0f) << bad;
    }
}

TEST_F(SaveDataTest, NonObjectsAreRefusedAndOtherKeysIgnored) {
    record.set_coin(5);
    record.set_has_character_bit_array("1");
    // A text that doesn't parse to an object returns false before any field changes, so the coin
    // and character values set above must survive all of these.
    for (const char* text : {"", "[]", "[1,2]", "\"text\"", "12", "{broken", "null"}) {
        EXPECT_FALSE(record.InsertDataFromUnzippedJson(text)) << text;
    }
    EXPECT_EQ(record.coin(), 5);
    EXPECT_EQ(record.has_character_bit_array(), "1");

    // Keys match by exact case: "_Coin" is ignored like any unknown key, and a field whose key is
    // missing keeps its value.
    EXPECT_TRUE(record.InsertDataFromUnzippedJson(R"({"_best_score":"42","_Coin":"9","x":1})"));
    EXPECT_EQ(record.best_score(), 42.0f);
    EXPECT_EQ(record.coin(), 5);
}

TEST_F(SaveDataTest, LoadAndSaveUseTheSavedataKey) {
    record.set_coin(1500);
    record.Save();
    std::string packed = PlayerPrefs::GetString("savedata");
    EXPECT_EQ(Vesk::Util::UnzipString(packed), record.TotalFieldInfoUnzippedJson());
    SaveData other;
    EXPECT_TRUE(other.Load());
    EXPECT_EQ(other.coin(), 1500);
    // A plain JSON text under the key still loads (after the unpacking warning).
    PlayerPrefs::SetString("savedata", R"({"_coin":"3"})");
    EXPECT_TRUE(other.Load());
    EXPECT_EQ(other.coin(), 3);
    other.Reset();
    EXPECT_EQ(other.TotalFieldInfoUnzippedJson(), kFresh);
}

TEST_F(SaveDataTest, BuildsFromThePreferenceKeys) {
    // The vibe length has no preference key in this exchange, so the 40 set here must outlast both
    // builds below.
    record.set_vibe_length(40);
    // With an empty store each flag reads as '0'. The character string has a fixed 26 places,
    // while the argument sets the number of achievement digits.
    record.BuildFromPreferences(3);
    EXPECT_EQ(record.has_character_bit_array(), std::string(26, '0'));
    EXPECT_EQ(record.achievement_bit_array(), "000");

    PlayerPrefs::SetFloat("BestScore", 87.25f);
    PlayerPrefs::SetInt("Coin", 1500);
    PlayerPrefs::SetInt("Housing_LV", 2);
    // Places follow the character table, not the numbers in the names: HasCat_01 fills the first
    // place and HasCat_03 the last. Achievement keys count from 1, so AchievementItem_2 alone
    // gives "0100" for four rows.
    PlayerPrefs::SetInt("HasCat_01", 1);
    PlayerPrefs::SetInt("HasDog", 2);  // only exactly 1 counts as owned
    PlayerPrefs::SetInt("HasCat_03", 1);
    PlayerPrefs::SetInt("AchievementItem_2", 1);
    PlayerPrefs::SetInt("AchievementItem_3", 0);
    record.BuildFromPreferences(4);
    EXPECT_EQ(
        record.TotalFieldInfoUnzippedJson(),
        R"({"_best_score":"87.25","_has_character_bit_array":"10000000000000000000000001",)"
        R"("_coin":"1500","_achievement_bit_array":"0100","_housing_level":"2","_vibe_length":"40"})");
}

TEST_F(SaveDataTest, WritesBackToThePreferenceKeys) {
    // Writing stops at the 26 known characters or at the end of the string, whichever comes first,
    // and a place holding a non-digit gets no key: "1x1" touches two keys, not three.
    struct Case {
        std::string owned;
        size_t touched;
    } cases[] = {{std::string(30, '1'), 26}, {"101", 3}, {"", 0}, {"1x1", 2}};
    for (const auto& c : cases) {
        // Keys left by the previous case would be counted as touched, so the store is emptied each
        // time.
        PlayerPrefs::DeleteAll();
        record.set_has_character_bit_array(c.owned);
        record.set_achievement_bit_array("");
        record.WriteToPreferences(4);
        size_t has = 0;
        for (auto name : kCharacterNames) has += PlayerPrefs::HasKey("Has" + std::string(name));
        EXPECT_EQ(has, c.touched) << c.owned;
    }
    EXPECT_FALSE(PlayerPrefs::HasKey("HasCat"));  // the letter left its key alone
    EXPECT_EQ(PlayerPrefs::GetInt("HasCat_01"), 1);

    PlayerPrefs::DeleteAll();
    record.set_best_score(87.25f);
    record.set_coin(1500);
    record.set_housing_level(3);
    record.set_has_character_bit_array("1100" + std::string(22, '0'));
    // A skipped character still uses up its place: the '-' is fifth, so key 5 stays absent and the
    // final '1' goes to key 6.
    record.set_achievement_bit_array("1029-1");  // '-' is skipped
    record.WriteToPreferences(6);
    EXPECT_EQ(PlayerPrefs::GetFloat("BestScore"), 87.25f);
    EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 1500);
    EXPECT_EQ(PlayerPrefs::GetInt("Housing_LV"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("HasCat_01"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("HasCat"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("HasCat_02"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("AchievementItem_1"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("AchievementItem_3"), 0);  // digits other than 1 store 0
    EXPECT_FALSE(PlayerPrefs::HasKey("AchievementItem_5"));
    EXPECT_EQ(PlayerPrefs::GetInt("AchievementItem_6"), 1);
}

// A record's achievement string writes the table's rows only, however long it is (a hostile
// answer of 4 million digits once left 4 million keys, read at every start).
TEST_F(SaveDataTest, OnlyTheTablesAchievementsAreWritten) {
    // The number of keys is the smaller of the digit count and the row count, and a negative row
    // count writes none.
    struct Case {
        std::string digits;
        int rows;
        size_t written;
    } cases[] = {
        {"", 4, 0},
        {"10", 4, 2},
        {"1011", 4, 4},
        {"10110", 4, 4},
        {std::string(100000, '1'), 4, 4},
        {std::string(100000, '1'), 0, 0},
        {"1111", -1, 0},
    };
    for (const auto& c : cases) {
        PlayerPrefs::DeleteAll();
        // An empty character string adds no "Has" keys, so what remains after taking off the three
        // fixed keys is the achievements alone.
        record.set_has_character_bit_array("");
        record.set_achievement_bit_array(c.digits);
        record.WriteToPreferences(c.rows);
        size_t keys = PlayerPrefs::Store().All().size() - 3;  // BestScore, Coin, Housing_LV
        EXPECT_EQ(keys, c.written) << c.digits.size() << " digits, " << c.rows << " rows";
        // The default of -1 tells a missing key from a stored 0.
        for (size_t k = 1; k <= c.written; ++k) {
            EXPECT_EQ(PlayerPrefs::GetInt("AchievementItem_" + std::to_string(k), -1),
                      c.digits[k - 1] == '1' ? 1 : 0);
        }
    }
}

// The process-wide record loads "savedata" once, on first use (the fixture dropped any record
// an earlier test made).
TEST_F(SaveDataTest, InstanceLoadsTheStoredRecordOnFirstUse) {
    // The record has to be saved before the first Instance call, because that call reads the store
    // and later ones return the same object. Deleting the key afterwards shows that the coin count
    // then comes from memory.
    SaveData stored;
    stored.set_coin(321);
    stored.Save();
    EXPECT_EQ(SaveData::Instance().coin(), 321);
    PlayerPrefs::DeleteKey("savedata");
    EXPECT_EQ(SaveData::Instance().coin(), 321);  // not loaded again
    EXPECT_EQ(&SaveData::Instance(), &SaveData::Instance());
}

namespace {

// The coin follows the nested value, so a coin of 9 shows that the whole text was read and not
// just its beginning.
std::string Nested(const std::string& key, int levels) {
    return "{\"" + key + "\":" + std::string(size_t(levels), '[') +
           std::string(size_t(levels), ']') + ",\"_coin\":\"9\"}";
}

}  // namespace

// A packed record of a few hundred characters can hold tens of thousands of nested arrays.
TEST_F(SaveDataTest, DeeplyNestedRecordsNeitherCrashNorCount) {
    std::string packed = Vesk::Util::ZipString(Nested("_has_character_bit_array", 60000));
    EXPECT_LT(packed.size(), 400u);
    PlayerPrefs::SetString("savedata", packed);
    record.set_coin(5);
    // Load returns true here although the record's fields stay as they were, so its result doesn't
    // prove that the stored text was applied.
    EXPECT_TRUE(record.Load());
    EXPECT_EQ(record.coin(), 5) << "a text nested that deep is not a record";
    EXPECT_FALSE(record.InsertDataFromUnzippedJson(Nested("_coin", 200000)));
    // The outer object counts as one level: kMaxJsonDepth arrays inside it exceed the limit by one
    // and are refused, while one array fewer meets it exactly and is read.
    EXPECT_FALSE(record.InsertDataFromUnzippedJson(Nested("other", SaveData::kMaxJsonDepth)));
    EXPECT_TRUE(record.InsertDataFromUnzippedJson(Nested("other", SaveData::kMaxJsonDepth - 1)));
    EXPECT_EQ(record.coin(), 9);
}

// A nested value counts as present but unreadable, so it resets its field to 0 or empty text,
// unlike a missing key. The other keys are still read, as the vibe length of 40 at the end shows.
TEST_F(SaveDataTest, ArraysAndObjectsReadAsTheFallback) {
    record.set_coin(5);
    record.set_best_score(3);
    record.set_has_character_bit_array("11");
    record.set_achievement_bit_array("1");
    EXPECT_TRUE(record.InsertDataFromUnzippedJson(
        R"({"_coin":[7],"_best_score":{"v":"2"},"_has_character_bit_array":[1,1],)"
        R"("_achievement_bit_array":{"a":[1]},"_housing_level":true,"_vibe_length":"40"})"));
    EXPECT_EQ(record.coin(), 0);
    EXPECT_EQ(record.best_score(), 0.0f);
    EXPECT_EQ(record.has_character_bit_array(), "");
    EXPECT_EQ(record.achievement_bit_array(), "");
    EXPECT_EQ(record.housing_level(), 0);
    EXPECT_EQ(record.vibe_length(), 40);
}

// One broken byte in an unpacked record costs that character, not the whole record.
TEST_F(SaveDataTest, ABrokenByteInAPackedRecordIsReplacedNotFatal) {
    // The literal is split after \xFF because a hex escape takes in every hex digit that follows,
    // and the '0' would become part of it.
    std::string text =
        "{\"_coin\":\"1500\",\"_has_character_bit_array\":\"11\xFF"
        "0\",\"_best_score\":\"8\"}";
    EXPECT_EQ(Vesk::Util::UnzipString(Vesk::Util::ZipString(text)),
              "{\"_coin\":\"1500\",\"_has_character_bit_array\":\"11\xEF\xBF\xBD"
              "0\",\"_best_score\":\"8\"}");
    // The broken byte is replaced during unpacking, before the JSON is parsed, so the coin and
    // score around it load normally. The character string keeps U+FFFD as three bytes in that one
    // place.
    PlayerPrefs::SetString("savedata", Vesk::Util::ZipString(text));
    record.Load();
    EXPECT_EQ(record.coin(), 1500);
    EXPECT_FLOAT_EQ(record.best_score(), 8.0f);
    EXPECT_EQ(record.has_character_bit_array(),
              "11\xEF\xBF\xBD"
              "0");
}
