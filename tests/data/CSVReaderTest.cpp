/*
 * Feeds small CSV texts to the reader and checks which rows come out and what type each cell
 * takes. A row maps a header name to a variant holding an int, a float or a string; the reader
 * picks the type from the cell's text, so asking for the wrong one fails the test. Line splitting
 * and number recognition are also tested directly, apart from Parse.
 */
#include <gtest/gtest.h>

#include "data/CSVReader.h"

namespace {

template <class T>
T Get(const CSVRow& row, const char* column) {
    auto it = row.find(column);
    // Fatal assertions cannot be used in a function that returns a value, so the failure is
    // recorded here and a default value is returned instead of touching a missing cell.
    EXPECT_NE(it, row.end()) << column;
    if (it == row.end()) return T{};
    EXPECT_TRUE(std::holds_alternative<T>(it->second)) << column;
    return std::holds_alternative<T>(it->second) ? std::get<T>(it->second) : T{};
}

TEST(CSVReader, HeaderOnlyGivesNoRows) {
    EXPECT_TRUE(CSVReader::Parse("Num,Name").empty());
    EXPECT_TRUE(CSVReader::Parse("").empty());
}

TEST(CSVReader, QuotedCommaStaysInOneCell) {
    auto rows = CSVReader::Parse("Num,Label_Achievement_Name,Coin_Reward_Label\n7,\"a,b\",3");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Get<int>(rows[0], "Num"), 7);
    EXPECT_EQ(Get<std::string>(rows[0], "Label_Achievement_Name"), "a,b");
    EXPECT_EQ(Get<int>(rows[0], "Coin_Reward_Label"), 3);
}

TEST(CSVReader, CellKinds) {
    auto rows = CSVReader::Parse("A,B,C,D,E\n2.5,\"12\",x\\y,-4,1e3");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_FLOAT_EQ(Get<float>(rows[0], "A"), 2.5f);
    // Quotes do not force text: a quoted 12 still becomes an int.
    EXPECT_EQ(Get<int>(rows[0], "B"), 12);
    // The backslash is dropped and the character after it kept.
    EXPECT_EQ(Get<std::string>(rows[0], "C"), "xy");
    EXPECT_EQ(Get<int>(rows[0], "D"), -4);
    // An exponent makes the cell a float even though its value is whole.
    EXPECT_FLOAT_EQ(Get<float>(rows[0], "E"), 1000.0f);
}

TEST(CSVReader, IntegerOutOfRangeIsAFloat) {
    // The first value is the largest 32-bit int; the second is one more and must become a float
    // instead of wrapping round.
    auto rows = CSVReader::Parse("A,B\n2147483647,2147483648");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Get<int>(rows[0], "A"), 2147483647);
    EXPECT_FLOAT_EQ(Get<float>(rows[0], "B"), 2147483648.0f);
}

TEST(CSVReader, SkippedAndShortLines) {
    // Of the five lines below the header, the one with an empty first cell and the blank one give
    // no row. The three left start with 5, 8 and 9.
    auto rows = CSVReader::Parse("A,B,C\n,1,2\n\n5,,7\n8\n9,10,11,12");
    ASSERT_EQ(rows.size(), 3u);
    // An empty cell later in the line is kept as an empty string, unlike a missing one.
    EXPECT_EQ(Get<std::string>(rows[0], "B"), "");
    EXPECT_EQ(Get<int>(rows[0], "C"), 7);
    EXPECT_EQ(rows[1].size(), 1u);  // fewer cells: the rest is missing
    EXPECT_EQ(rows[2].size(), 3u);  // extra cells dropped
}

TEST(CSVReader, LineEnds) {
    struct Case {
        const char* text;
        size_t lines;
    } cases[] = {
        {"a\r\nb", 2}, {"a\n\rb", 2}, {"a\nb", 2}, {"a\rb", 2},
        {"a\r\rb", 3}, {"a\n\nb", 3}, {"a\n", 2},
    };
    for (const auto& c : cases) EXPECT_EQ(CSVReader::SplitLines(c.text).size(), c.lines) << c.text;
    // The final line end leaves an empty last line, which must not add a third row.
    auto rows = CSVReader::Parse("A,B\n\r1,2\n\r3,4\n\r");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(Get<int>(rows[1], "A"), 3);
}

TEST(CSVReader, LaterEqualHeaderWins) {
    auto rows = CSVReader::Parse("A,A\n1,2");
    ASSERT_EQ(rows.size(), 1u);
    // Both cells land under the same key, so the second replaces the first.
    EXPECT_EQ(Get<int>(rows[0], "A"), 2);
}

TEST(CSVReader, HeaderCellsAreNotTrimmed) {
    auto rows = CSVReader::Parse(" A ,B\n1,2");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].count(" A "), 1u);
}

TEST(CSVReader, NumberTexts) {
    struct Case {
        const char* text;
        bool isInt, isFloat;
    } cases[] = {{"12", true, true},    {"+3", true, true},    {"-0", true, true},
                 {"1.", false, true},   {".5", false, true},   {"1e", false, false},
                 {"nan", false, false}, {"inf", false, false}, {"0x10", false, false},
                 {"", false, false},    {"1,5", false, false}, {"-", false, false}};
    // The parsed values are not compared; only the verdict on the text counts. An int text such as
    // +3 passes as a float too, but 1. is a float only.
    for (const auto& c : cases) {
        int i = 0;
        float f = 0;
        EXPECT_EQ(CSVReader::TryParseInt(c.text, i), c.isInt) << c.text;
        EXPECT_EQ(CSVReader::TryParseFloat(c.text, f), c.isFloat) << c.text;
    }
}

}  // namespace
