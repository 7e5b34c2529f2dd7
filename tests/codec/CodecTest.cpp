/*
 * Checks the Base64 and zlib codecs by round trips and by input they must refuse. Base64Decode and
 * ZlibInflate signal refusal with an empty optional; ZlibInflateInto returns a result code and
 * fills the caller's string. The tests share no state.
 */
#include <gtest/gtest.h>

#include "platform/codec/Base64.h"
#include "platform/codec/Zlib.h"

using namespace platform::codec;

// RFC 4648 section 10 test vectors.
TEST(Base64, Rfc4648Vectors) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (auto [plain, encoded] : cases) {
        EXPECT_EQ(Base64Encode(plain), encoded);
        // Comparing the optional itself makes the first case tell a decoded empty text (a value)
        // from a refusal (no value).
        EXPECT_EQ(Base64Decode(encoded), plain);
    }
}

TEST(Base64, RejectsMalformedText) {
    // In order: a length that is no multiple of four, three pads, data after padding, a line
    // break, the URL-safe '-', a pad in front.
    for (const char* bad : {"Zg=", "Z===", "Zg==Zg==", "Zm9v\n", "Zm-v", "=Zm9"}) {
        EXPECT_FALSE(Base64Decode(bad).has_value()) << bad;
    }
}

TEST(Zlib, LevelNineStreamRoundTrips) {
    std::string text(5000, 'a');
    text += "{\"Coin\":\"120\"}";
    std::string stream = ZlibDeflate(text);
    ASSERT_GE(stream.size(), 2u);
    // The cast matters: where char is signed, the next byte, 0xDA, would read as -38 and not
    // match.
    EXPECT_EQ(uint8_t(stream[0]), 0x78);
    EXPECT_EQ(uint8_t(stream[1]), 0xDA);
    EXPECT_EQ(ZlibInflate(stream), text);
}

TEST(Zlib, RefusesDamagedTruncatedAndOversizedStreams) {
    std::string stream = ZlibDeflate(std::string(100000, 'x'));
    // Losing three bytes cuts only into the four-byte checksum at the end, and that alone must be
    // enough for a refusal.
    EXPECT_FALSE(ZlibInflate(stream.substr(0, stream.size() - 3)).has_value());
    EXPECT_FALSE(ZlibInflate(stream + "junk").has_value());
    EXPECT_FALSE(ZlibInflate(stream, 1000).has_value());
    EXPECT_FALSE(ZlibInflate("not a stream").has_value());
}

// The output limit holds whichever piece of the stream crosses it, the last one included (the
// inflater hands out its output in pieces of 16 KiB).
TEST(Zlib, TheOutputLimitHoldsAroundItsEdge) {
    // 65536 is four full pieces, so 65537 crosses the limit with a last piece of one byte, and
    // 81920 with a full fifth piece.
    struct Case {
        size_t limit;
        size_t size;
        InflateResult result;
    } cases[] = {
        {65536, 65535, InflateResult::Ok},
        {65536, 65536, InflateResult::Ok},
        {65536, 65537, InflateResult::TooLarge},
        {65536, 65600, InflateResult::TooLarge},
        {65536, 81041, InflateResult::TooLarge},
        {65536, 81920, InflateResult::TooLarge},
        {65536, 81921, InflateResult::TooLarge},
        {65536, 200000, InflateResult::TooLarge},
        {1000, 1000, InflateResult::Ok},
        {1000, 1001, InflateResult::TooLarge},
        {1000, 16384, InflateResult::TooLarge},
        {1000, 16385, InflateResult::TooLarge},
        {16384, 16384, InflateResult::Ok},
        {16384, 16385, InflateResult::TooLarge},
        {0, 0, InflateResult::Ok},
        {0, 1, InflateResult::TooLarge},
    };
    for (const auto& c : cases) {
        // Text that packs as a record does: not one repeated byte.
        std::string text(c.size, ' ');
        for (size_t i = 0; i < text.size(); ++i) text[i] = char('0' + (i * 7 + i / 13) % 10);
        // Starts non-empty so that a refused stream is seen to clear the string.
        std::string out = "left over";
        EXPECT_EQ(ZlibInflateInto(ZlibDeflate(text), c.limit, out), c.result)
            << c.size << " bytes under a limit of " << c.limit;
        EXPECT_EQ(out, c.result == InflateResult::Ok ? text : std::string());
        EXPECT_EQ(ZlibInflate(ZlibDeflate(text), c.limit).has_value(),
                  c.result == InflateResult::Ok);
    }
}
