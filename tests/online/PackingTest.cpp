#include <gtest/gtest.h>

#include <cstdint>

#include "engine/Log.h"
#include "platform/codec/Base64.h"
#include "runtime/Util.h"

using Vesk::Util;

namespace {

const std::string kRecord =
    R"({"_best_score":"87.25","_has_character_bit_array":"11000000000000000000000000",)"
    R"("_coin":"1500","_achievement_bit_array":"1010","_housing_level":"3","_vibe_length":"40"})";

}  // namespace

TEST(Packing, ZipStringIsLevelNineZlibInStandardBase64) {
    std::string packed = Util::ZipString(kRecord);
    auto stream = platform::codec::Base64Decode(packed);
    ASSERT_TRUE(stream);
    ASSERT_GE(stream->size(), 6u);
    EXPECT_EQ(static_cast<unsigned char>((*stream)[0]), 0x78);
    EXPECT_EQ(static_cast<unsigned char>((*stream)[1]), 0xDA);
    EXPECT_EQ(packed.find('\n'), std::string::npos);
    EXPECT_EQ(Util::UnzipString(packed), kRecord);
}

// Streams made outside this code base, once, with Python 3.11's zlib module:
//   python3 -c 'import zlib,base64; print(base64.b64encode(zlib.compress(TEXT, LEVEL)).decode())'
// for the record text above at levels 9 and 6, and for a UTF-8 text at level 9.
TEST(Packing, UnzipStringReadsStreamsOfAnotherTool) {
    const char* level9 =
        "eNp1jEEKAjEMRe+StUirDoqXCWkJk8DYQhsHRLy7qa5mMdn999/PGzBxN+y5NoY73K7H0wQHQKGOWahRNm6Y1JBao5"
        "crMYadG7tctQxp+kfKorzyg4ttn4T466U+u5YZF5cW5+cBV03spMwmji4BPl+F9TJ2";
    const char* level6 =
        "eJx1jEEKAjEMRe+StUirDoqXCWkJk8DYQhsHRLy7qa5mMdn999/PGzBxN+y5NoY73K7H0wQHQKGOWahRNm6Y1JBao5"
        "crMYadG7tctQxp+kfKorzyg4ttn4T466U+u5YZF5cW5+cBV03spMwmji4BPl+F9TJ2";
    EXPECT_EQ(Util::UnzipString(level9), kRecord);
    EXPECT_EQ(Util::UnzipString(level6), kRecord);
    EXPECT_EQ(Util::UnzipString("eNoBFgDp/8OcbsOvY8O4ZMOpIOKckyDmvKLlrZebOQ2s"),
              "\xC3\x9Cn\xC3\xAF"
              "c\xC3\xB8"
              "d\xC3\xA9 \xE2\x9C\x93 \xE6\xBC\xA2\xE5\xAD\x97");
}

TEST(Packing, UnzipStringFallsBackToItsInput) {
    struct Case {
        std::string input;
        bool warns;
    } cases[] = {
        {"", false},
        {kRecord, true},                             // plain JSON: not Base64
        {"Zm9vYmFy", true},                          // Base64, but not a zlib stream
        {"eNp1jEEKAjEMRe+StUirDoqXCWkJk8DY", true},  // a truncated stream
    };
    for (const auto& c : cases) {
        engine::LogCapture log;
        EXPECT_EQ(Util::UnzipString(c.input), c.input);
        EXPECT_EQ(log.Count("String decompressing is been failed"), c.warns ? 1 : 0) << c.input;
    }
}

// A packed record is a few hundred bytes: one that would unpack to megabytes is not a record.
TEST(Packing, UnzipStringRefusesAShortStreamThatUnpacksToMegabytes) {
    std::string bomb = Util::ZipString(std::string(size_t(4) << 20, ' '));
    ASSERT_LT(bomb.size(), 8000u);
    engine::LogCapture log;
    EXPECT_EQ(Util::UnzipString(bomb), bomb);
    EXPECT_EQ(log.Count("String decompressing is been failed"), 1);
    // Text packs a few times smaller, never near the cap.
    std::string text;
    for (uint32_t x = 1; text.size() < 200000;) {
        x = x * 1664525u + 1013904223u;
        text += std::to_string(x >> 22) + ",";
    }
    EXPECT_EQ(Util::UnzipString(Util::ZipString(text)), text);
}

TEST(Packing, UnzipStringKeepsValidUtf8AndReplacesBrokenBytes) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"plain", "plain"},
        {"\xC3\xA9\xE2\x9C\x93\xF0\x9F\x98\x80\xEF\xBF\xBD",
         "\xC3\xA9\xE2\x9C\x93\xF0\x9F\x98\x80\xEF\xBF\xBD"},
        {"a\xFF"
         "b",
         "a\xEF\xBF\xBD"
         "b"},
        {"\xC3", "\xEF\xBF\xBD"},                                  // truncated
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
    };
    for (const auto& c : cases) EXPECT_EQ(Util::UnzipString(Util::ZipString(c.in)), c.out) << c.in;
}
