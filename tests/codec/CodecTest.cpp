/*
 * Round-trips text through the Base64 and zlib helpers and feeds their decoders malformed input,
 * which must come back as an empty optional, not as partial data. The tests share no state and
 * build their inputs in place.
 */
#include <gtest/gtest.h>

#include "platform/codec/Base64.h"
#include "platform/codec/Zlib.h"

using namespace platform::codec;

// RFC 4648 section 10 test vectors.
TEST(Base64, Rfc4648Vectors) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (auto [plain, encoded] : cases) {
        EXPECT_EQ(Base64Encode(plain), encoded);
        EXPECT_EQ(Base64Decode(encoded), plain);
    }
}

TEST(Base64, RejectsMalformedText) {
    for (const char* bad : {"Zg=", "Z===", "Zg==Zg==", "Zm9v\n", "Zm-v", "=Zm9"}) {
        EXPECT_FALSE(Base64Decode(bad).has_value()) << bad;
    }
}

TEST(Zlib, LevelNineStreamRoundTrips) {
    std::string text(5000, 'a');
    text += "{\"Coin\":\"120\"}";
    std::string stream = ZlibDeflate(text);
    // Fatal on failure, because the next two lines index the first two bytes.
    ASSERT_GE(stream.size(), 2u);
    EXPECT_EQ(uint8_t(stream[0]), 0x78);
    EXPECT_EQ(uint8_t(stream[1]), 0xDA);
    EXPECT_EQ(ZlibInflate(stream), text);
}

TEST(Zlib, RefusesDamagedTruncatedAndOversizedStreams) {
    std::string stream = ZlibDeflate(std::string(100000, 'x'));
    EXPECT_FALSE(ZlibInflate(stream.substr(0, stream.size() - 3)).has_value());
    EXPECT_FALSE(ZlibInflate(stream + "junk").has_value());
    // The stream is intact here: only the limit of 1000, far below the 100000 bytes it inflates
    // to, makes this call fail.
    EXPECT_FALSE(ZlibInflate(stream, 1000).has_value());
    EXPECT_FALSE(ZlibInflate("not a stream").has_value());
}
