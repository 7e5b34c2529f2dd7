#include <gtest/gtest.h>

#include <random>

#include "OnlineTestSupport.h"
#include "SaveRecordFuzz.h"
#include "runtime/Util.h"

namespace {
class SaveRecordFuzzTest : public ::testing::Test, protected onlinetest::OnlineFixtureBase {};

// The input as a C string literal, so a failing case can be pasted into a test.
std::string Escaped(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c >= 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else {
            out += char(c);
        }
    }
    return out;
}
}  // namespace

// A fixed-seed replay of mutated records through the fuzz body: records that are damaged,
// truncated, oddly typed or wrongly escaped never crash the reader and never make the writer
// produce anything but the six-key text. The mutations must reach both sides of the reader:
// records it accepts and texts it refuses.
TEST_F(SaveRecordFuzzTest, MutatedRecordsNeverBreakTheReaderOrTheWriter) {
    const std::string seeds[] = {
        R"({"_best_score":"87.25","_has_character_bit_array":"1100","_coin":"1500",)"
        R"("_achievement_bit_array":"1010","_housing_level":"3","_vibe_length":"40"})",
        R"({"_coin":12.5,"_best_score":1e38,"_has_character_bit_array":[1,{"a":null}],)"
        R"("_achievement_bit_array":true,"_housing_level":-2147483649,"_vibe_length":"\u00e9"})",
        R"({"_has_character_bit_array":"\ud83d\ude00\u0000\"\\","_coin":"-0","_coin":"+1"})",
        "[]",
        "",
    };
    std::mt19937 random(20261222);
    const std::string alphabet = "{}[]\":,0123456789.eE+-\\u_abcdnlrtf \x01\xC3\xA9\xFF";
    int read = 0, refused = 0, failed = 0;
    for (const std::string& seed : seeds) {
        for (int round = 0; round < 300; ++round) {
            std::string text = seed;
            int edits = 1 + int(random() % 4);
            for (int e = 0; e < edits; ++e) {
                size_t at = text.empty() ? 0 : random() % (text.size() + 1);
                switch (random() % 3) {
                    case 0:
                        text.insert(at, 1, alphabet[random() % alphabet.size()]);
                        break;
                    case 1:
                        if (at < text.size()) text.erase(at, 1);
                        break;
                    default:
                        if (at < text.size()) text[at] = alphabet[random() % alphabet.size()];
                }
            }
            if (round % 5 == 0) text = Vesk::Util::ZipString(text);
            SaveRecordFuzzOutcome outcome =
                FuzzSaveRecordOnce(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
            (outcome.read ? read : refused) += 1;
            if (!outcome.problem.empty() && ++failed <= 5)
                ADD_FAILURE() << outcome.problem << "\n  input: \"" << Escaped(text) << "\"";
        }
    }
    EXPECT_EQ(failed, 0);
    EXPECT_GE(read, 250) << "too few mutated records were read to test the writer";
    EXPECT_GE(refused, 250) << "too few broken texts reached the reader's refusal";
}
