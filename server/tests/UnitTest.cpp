// The server's parts that decide things on their own: tokens, dates, packed records, limits.
#include <gtest/gtest.h>

#include "JwtVerifier.h"
#include "NlDate.h"
#include "PackedRecord.h"
#include "RateLimiter.h"
#include "Settings.h"
#include "TestSupport.h"
#include "platform/codec/Base64.h"
#include "platform/codec/Zlib.h"

namespace server::test {
namespace {

// Verify takes the current time as an argument, so each token time below is an offset from this
// fixed second and the results don't depend on when the test runs.
constexpr int64_t kNow = 1798000000;  // 2026-12-23T...

TEST(JwtVerifier, AcceptsOnlyValidRs256TokensForThisAudience) {
    // `other` is added first and signs none of the tokens, so the good token passes only if Verify
    // goes on to the second key after the first fails to match.
    RsaKey key, other;
    JwtVerifier v;
    v.AddPublicKeyPem(other.PublicPem());  // several keys: any one may have signed
    v.AddPublicKeyPem(key.PublicPem());
    nlohmann::json header{{"alg", "RS256"}, {"typ", "JWT"}};
    nlohmann::json claims{
        {"sub", "acc-1"}, {"aud", "comboclimb-save"}, {"iat", kNow}, {"exp", kNow + 60}};
    // Builds a token with one claim changed and signs it again with the accepted key, so a refusal
    // comes from the claim and not from a broken signature. A null value removes the claim:
    // with("aud", nullptr) gives a token that has no "aud" at all.
    auto with = [&](const char* k, nlohmann::json value) {
        auto c = claims;
        if (value.is_null())
            c.erase(k);
        else
            c[k] = value;
        return MakeJwt(key, header, c);
    };
    std::string good = MakeJwt(key, header, claims);
    // Everything before the last dot, that is header.claims without the signature. It serves below
    // as the token with two parts.
    std::string input = good.substr(0, good.rfind('.'));
    // An HMAC "signed" with the public key, the classic algorithm-confusion forgery.
    std::string hs256 = Base64UrlEncode(R"({"alg":"HS256","typ":"JWT"})") + "." +
                        Base64UrlEncode(claims.dump()) + "." + Base64UrlEncode("mac");

    // Someone else's account id under this token's signature.
    auto forged = claims;
    // Only the claims differ from the good token: the header is encoded from the same JSON and the
    // old signature is put back, so the signature no longer covers the text before it.
    forged["sub"] = "acc-2";
    std::string tampered = Base64UrlEncode(header.dump()) + "." + Base64UrlEncode(forged.dump()) +
                           good.substr(good.rfind('.'));

    auto ok = v.Verify(good, kNow);
    EXPECT_TRUE(ok.ok) << ok.error;
    EXPECT_EQ(ok.subject, "acc-1");
    // The two strings become a JSON array; a token for several audiences passes when one of them
    // is this server.
    EXPECT_TRUE(v.Verify(with("aud", {"other", "comboclimb-save"}), kNow).ok);

    // Most rows spoil one thing in an otherwise good token. The time rows fix the edges: exp equal
    // to kNow is already expired, and nbf 30 seconds ahead is refused, so there is no leeway of
    // that size. "expiry as text" holds a time still to come and "numeric subject" a value, but
    // both have the wrong JSON type.
    const std::pair<const char*, std::string> bad[] = {
        {"empty", ""},
        {"garbage", "not.a.token"},
        {"two parts", input},
        {"alg none",
         Base64UrlEncode(R"({"alg":"none"})") + "." + Base64UrlEncode(claims.dump()) + "."},
        {"alg HS256", hs256},
        {"alg RS512", MakeJwt(key, {{"alg", "RS512"}}, claims)},
        {"padded base64", good + "="},
        {"tampered claims", tampered},
        {"unknown key", MakeJwt(RsaKey(), header, claims)},
        {"wrong audience", with("aud", "someone-else")},
        {"no audience", with("aud", nullptr)},
        {"expired", with("exp", kNow)},
        {"no expiry", with("exp", nullptr)},
        {"expiry as text", with("exp", std::to_string(kNow + 60))},
        {"not yet valid", with("nbf", kNow + 30)},
        {"no subject", with("sub", nullptr)},
        {"numeric subject", with("sub", 42)},
    };
    for (const auto& [name, token] : bad) {
        EXPECT_FALSE(v.Verify(token, kNow).ok) << name;
    }
}

TEST(JwtVerifier, RefusesKeysThatAreNotStrongRsaPublicKeys) {
    JwtVerifier v;
    // The PEM markers are right but the body is too short to hold a key, so the refusal has to
    // come from parsing the content.
    EXPECT_THROW(v.AddPublicKeyPem("-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----\n"),
                 std::runtime_error);
    EXPECT_THROW(v.AddPublicKeyFile("/nonexistent/key.pem"), std::runtime_error);
    // A key that fails to load must leave nothing behind; otherwise the count would include an
    // entry that cannot verify a token.
    EXPECT_EQ(v.KeyCount(), 0u);
}

TEST(NlDate, PhrasesAndRefusals) {
    // The first number is midnight UTC, and 3723 = 1 * 3600 + 2 * 60 + 3 gives 01:02:03.
    const int64_t now = 1798070400 + 3723;  // 2026-12-24T01:02:03Z
    // The empty phrase and "now" keep the time of day, while the day phrases give a date alone.
    // Letter case and outer spaces don't matter. "in 10 days" crosses the year: 24 + 10 = 34, less
    // the 31 days of December, is 3 January.
    const std::pair<const char*, const char*> cases[] = {
        {"", "2026-12-24T01:02:03Z"},    {"now", "2026-12-24T01:02:03Z"},
        {"today", "2026-12-24"},         {"Tomorrow", "2026-12-25"},
        {"yesterday", "2026-12-23"},     {"in 3 days", "2026-12-27"},
        {"in 1 week", "2026-12-31"},     {"2 weeks ago", "2026-12-10"},
        {"  in 10 days ", "2027-01-03"}, {"2027-01-05", "2027-01-05"},
        {"2028-02-29", "2028-02-29"},
    };
    for (auto [phrase, expected] : cases) EXPECT_EQ(NaturalDate(phrase, now), expected) << phrase;
    // A date must exist and be fully padded: 2027 is no leap year, so its 29 February is refused
    // rather than moved on to 1 March.
    for (const char* bad : {"2027-02-29", "2027-13-01", "in -3 days", "in three days", "soon",
                            "in 3 fortnights", "2027-1-5"}) {
        EXPECT_FALSE(NaturalDate(bad, now).has_value()) << bad;
    }
}

TEST(PackedRecord, SharedRecordIsTheGamesFreshRecordWithTheVibeLength) {
    std::string packed = PackRecordJson(SharedVibeRecordJson(40));
    auto stream = platform::codec::Base64Decode(packed);
    ASSERT_TRUE(stream);
    EXPECT_EQ(static_cast<unsigned char>((*stream)[0]), 0x78);
    // The cast matters where char is signed: 0xDA would then read as a negative number and never
    // equal the int 0xDA.
    EXPECT_EQ(static_cast<unsigned char>((*stream)[1]), 0xDA);
    // The text is compared byte for byte, so the order of the fields and the quotes around the
    // numbers are part of what is checked.
    EXPECT_EQ(platform::codec::ZlibInflate(*stream),
              R"({"_best_score":"0","_has_character_bit_array":"","_coin":"0",)"
              R"("_achievement_bit_array":"","_housing_level":"0","_vibe_length":"40"})");
    EXPECT_EQ(CheckPackedRecord(packed, 1024), PackedCheck::Ok);
}

TEST(PackedRecord, ChecksEachLayer) {
    using platform::codec::Base64Encode;
    using platform::codec::ZlibDeflate;
    // A megabyte of one letter packs into far less than the 65536 bytes allowed below, so only a
    // limit on the inflated text can catch it.
    std::string bomb = ZlibDeflate("{\"a\":\"" + std::string(1 << 20, 'x') + "\"}");
    // Each bad row passes the layers before the one it names: "{}" in Base64 decodes but is no
    // zlib stream, and a packed JSON string inflates and parses but is no object. A stray byte
    // after a complete stream also counts as NotZlib.
    const std::pair<std::string, PackedCheck> cases[] = {
        {Base64Encode(ZlibDeflate("{}")), PackedCheck::Ok},
        {"***", PackedCheck::NotBase64},
        {Base64Encode("{}"), PackedCheck::NotZlib},
        {Base64Encode(ZlibDeflate("{}") + "x"), PackedCheck::NotZlib},
        {Base64Encode(ZlibDeflate("\"text\"")), PackedCheck::NotJsonObject},
        {Base64Encode(bomb), PackedCheck::TooLarge},
    };
    for (const auto& [packed, expected] : cases) {
        EXPECT_EQ(CheckPackedRecord(packed, 65536), expected) << packed.substr(0, 20);
    }
}

// The record-size limit holds to the byte, wherever the inflater's output pieces end.
TEST(PackedRecord, TheSizeLimitHoldsToTheByte) {
    for (size_t size : {65535u, 65536u, 65537u, 65600u, 81041u, 81920u, 100000u}) {
        // The text around the filler is 12 bytes, 10 before and 2 after, so size 65536 takes 65524
        // letters. The filler sits in "_note", which has no length limit of its own, so only the
        // total size decides.
        std::string json = R"({"_note":")" + std::string(size - 12, 'n') + R"("})";
        ASSERT_EQ(json.size(), size);
        EXPECT_EQ(CheckPackedRecord(PackRecordJson(json), 65536),
                  size <= 65536 ? PackedCheck::Ok : PackedCheck::TooLarge)
            << size;
    }
}

// A field longer than the game reads is refused: the game would cut it (or, for the
// achievements, once wrote a key per digit).
TEST(PackedRecord, FieldsLongerThanTheGameReadsAreRefused) {
    // The value is pasted in as raw JSON, so the caller brings the quotes and can also pass a bare
    // number or an array.
    auto record = [](const std::string& key, const std::string& value) {
        return PackRecordJson(R"({"_coin":"5",")" + key + R"(":)" + value + "}");
    };
    auto text = [](size_t n, char c = '1') { return '"' + std::string(n, c) + '"'; };
    // The limits are tried at the last length that passes, one past it, or both. The total size is
    // judged before the fields: 4190000 digits give TooLarge, while 60000 fit in 65536 bytes and
    // give FieldTooLong. A bare number is measured too: four digits pass and five don't.
    struct Case {
        std::string packed;
        PackedCheck expected;
    } cases[] = {
        {record("_has_character_bit_array", text(kRecordCharacterDigits)), PackedCheck::Ok},
        {record("_has_character_bit_array", text(kRecordCharacterDigits + 1)),
         PackedCheck::FieldTooLong},
        {record("_achievement_bit_array", text(kRecordAchievementDigits)), PackedCheck::Ok},
        {record("_achievement_bit_array", text(kRecordAchievementDigits + 1)),
         PackedCheck::FieldTooLong},
        {record("_achievement_bit_array", text(4190000)), PackedCheck::TooLarge},
        {record("_achievement_bit_array", text(60000)), PackedCheck::FieldTooLong},
        {record("_achievement_bit_array", "1111"), PackedCheck::Ok},
        {record("_achievement_bit_array", "11111"), PackedCheck::FieldTooLong},
        {record("_best_score", R"("-3.402823E+38")"), PackedCheck::Ok},
        {record("_best_score", text(kRecordNumberLength + 1, '9')), PackedCheck::FieldTooLong},
        {record("_coin", text(kRecordNumberLength, '9')), PackedCheck::Ok},
        {record("_housing_level", text(kRecordNumberLength + 1, '0')), PackedCheck::FieldTooLong},
        {record("_vibe_length", text(kRecordNumberLength + 1, '0')), PackedCheck::FieldTooLong},
        {record("_vibe_length", "[1,2,3]"), PackedCheck::Ok},  // read as the fallback
        {record("_note", text(5000)), PackedCheck::Ok},        // not read at all
        {PackRecordJson(SharedVibeRecordJson(1000)), PackedCheck::Ok},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CheckPackedRecord(c.packed, 65536), c.expected) << c.packed.substr(0, 40);
    }
}

TEST(RateLimiter, BurstThenRefill) {
    // Half a token a second with room for two. Acquire returns 0 when the call may go ahead, else
    // the seconds to wait: two calls empty the bucket, and the third needs 1 / 0.5 = 2.
    RateLimiter limiter(0.5, 2);
    EXPECT_EQ(limiter.Acquire("a", 100.0), 0);
    EXPECT_EQ(limiter.Acquire("a", 100.0), 0);
    EXPECT_EQ(limiter.Acquire("a", 100.0), 2);  // one token takes two seconds
    // Each key has its own bucket, so the empty one of "a" doesn't hold up "b".
    EXPECT_EQ(limiter.Acquire("b", 100.0), 0);
    // Two seconds at 0.5 bring back exactly one token. This also shows that the refused call took
    // nothing, or the bucket would still be short here.
    EXPECT_EQ(limiter.Acquire("a", 102.0), 0);
}

TEST(Settings, ListenAddressesAndLoopback) {
    EXPECT_EQ(ParseListen("127.0.0.1:8443").port, 8443);
    // The brackets keep the colons of an IPv6 address apart from the one before the port, and are
    // not part of the host.
    EXPECT_EQ(ParseListen("[::1]:80").host, "::1");
    // In order: no colon, no host, no port, a port above 65535, and a port with a letter after the
    // digit.
    for (const char* bad : {"8443", ":8443", "host:", "host:99999", "host:8a"}) {
        EXPECT_THROW(ParseListen(bad), std::runtime_error) << bad;
    }
    for (const char* host : {"127.0.0.1", "127.8.9.10", "::1", "localhost"}) {
        EXPECT_TRUE(IsLoopbackHost(host)) << host;
    }
    for (const char* host : {"0.0.0.0", "10.0.0.1", "::", "example.com", "128.0.0.1"}) {
        EXPECT_FALSE(IsLoopbackHost(host)) << host;
    }
}

}  // namespace
}  // namespace server::test
