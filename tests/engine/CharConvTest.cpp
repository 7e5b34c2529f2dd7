/*
 * Compares the engine's number-to-text and text-to-number functions with the standard library's,
 * for float and double. Ours and Library turn one value into text by the two routes, and Samples
 * supplies the values: edge cases, a sweep of magnitudes and fractions in sevenths. Writing is
 * checked for identical text and then for an exact round trip; reading is checked for the same
 * error code, the same stopping point and the same value.
 */
#include "engine/CharConv.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// The converter writes no terminator, so the string is cut at the returned end pointer. The error
// check makes a failed conversion show up here and not just as odd text.
template <class F>
std::string Ours(F v) {
    char buf[64];
    auto r = engine::ToChars(buf, buf + sizeof buf, v);
    EXPECT_EQ(r.ec, std::errc());
    return std::string(buf, r.ptr);
}

template <class F>
std::string Library(F v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

template <class F>
std::vector<F> Samples() {
    using L = std::numeric_limits<F>;
    std::vector<F> values = {0,
                             -0.0f,
                             1,
                             -1,
                             0.1f,
                             0.5f,
                             1.5f,
                             100000,
                             123456,
                             1e7f,
                             1e-5f,
                             0.001f,
                             3.14159f,
                             2.5e-3f,
                             1234.5f,
                             65536,
                             1e20f,
                             -7.25f,
                             0.3f,
                             L::max(),
                             L::min(),
                             L::denorm_min(),
                             L::lowest(),
                             L::infinity(),
                             -L::infinity()};
    // A spread over every magnitude, with digits that do not come out round.
    for (int e = -40; e <= 38; ++e) values.push_back(F(1.2345678901234567) * std::pow(F(10), F(e)));
    // Sevenths such as 1/7, 38/7 and 75/7 have no finite binary form, so they need many digits to
    // read back exactly.
    for (int i = 1; i < 2000; i += 37) values.push_back(F(i) / F(7));
    return values;
}

// The host's library has both: ours must write the very same text for every sample.
TEST(CharConvTest, ShortestTextMatchesTheStandardLibrary) {
    for (float v : Samples<float>()) EXPECT_EQ(Ours(v), Library(v)) << v;
    for (double v : Samples<double>()) EXPECT_EQ(Ours(v), Library(v)) << v;
    // NaN is compared as text, since two NaN values never compare equal.
    EXPECT_EQ(Ours(std::numeric_limits<float>::quiet_NaN()),
              Library(std::numeric_limits<float>::quiet_NaN()));
}

TEST(CharConvTest, ShortestTextReadsBackAsTheSameValue) {
    for (float v : Samples<float>()) {
        std::string text = Ours(v);
        float back = 0;
        auto r = engine::FromChars(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(r.ec, std::errc()) << text;
        EXPECT_EQ(r.ptr, text.data() + text.size()) << text;
        // The bytes are compared because == treats 0 and -0.0 as equal and would miss a lost sign.
        EXPECT_EQ(std::memcmp(&back, &v, sizeof v), 0) << text;
    }
}

TEST(CharConvTest, TooSmallABufferIsReported) {
    // The text 0.125 needs five characters, so three bytes cannot hold it.
    char buf[3];
    EXPECT_EQ(engine::ToChars(buf, buf + sizeof buf, 0.125f).ec, std::errc::value_too_large);
}

// Reading: what is consumed and how it ends, as std::from_chars does for the same text.
TEST(CharConvTest, ReadingMatchesTheStandardLibrary) {
    const char* cases[] = {"1",    "-2.5",   "0.1",      ".5",    "5.",
                           "1e3",  "1E-3",   "2e",       "2e+",   "3.5x",
                           "+1",   " 1",     "",         "-",     ".",
                           "inf",  "-INF",   "infinity", "nan",   "NaN(1)",
                           "1e39", "1e-50",  "1e-40",    "1e400", "12345678901234567890",
                           "0x10", "1.5e-3f"};
    for (const char* text : cases) {
        const char* last = text + std::strlen(text);
        // Each text is read as both types because their ranges differ: 1e39 overflows a float but
        // fits a double, while 1e400 overflows both.
        float ours = 7, theirs = 7;
        auto a = engine::FromChars(text, last, ours);
        auto b = std::from_chars(text, last, theirs);
        EXPECT_EQ(a.ec, b.ec) << text;
        // Offsets show how much was consumed: for 2e just the 2 is a number, so reading stops at
        // offset 1 without an error.
        EXPECT_EQ(a.ptr - text, b.ptr - text) << text;
        // Values are compared only after a successful read, and NaN is left out because it is
        // unequal even to itself.
        if (b.ec == std::errc() && !std::isnan(theirs)) {
            EXPECT_EQ(ours, theirs) << text;
        }
        double oursD = 7, theirsD = 7;
        auto c = engine::FromChars(text, last, oursD);
        auto d = std::from_chars(text, last, theirsD);
        EXPECT_EQ(c.ec, d.ec) << text;
        EXPECT_EQ(c.ptr - text, d.ptr - text) << text;
        if (d.ec == std::errc() && !std::isnan(theirsD)) {
            EXPECT_EQ(oursD, theirsD) << text;
        }
    }
}

}  // namespace
