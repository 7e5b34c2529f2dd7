/*
 * Tests a signer that issues RS256 tokens and the static check that reads them back, together with
 * the unpadded base64url coding both rest on. Tokens are taken apart at their dots to look at
 * header, claims and signature, or put together again with one part changed. Times are passed in
 * as plain seconds, so expiry is tested without waiting.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "TestKeys.h"
#include "platform/crypto/IdentityToken.h"

using platform::crypto::Base64UrlDecode;
using platform::crypto::Base64UrlEncode;
using platform::crypto::IdentityToken;

namespace {

// Generated on first use and shared by the tests in this process, because RSA generation is slow
// and signing and verifying need the same pair.
const testkeys::KeyPair& Keys() {
    static const testkeys::KeyPair keys = testkeys::MakeRsa();
    return keys;
}

// The piece after the last dot is added after the loop, so text without a dot gives one part and a
// trailing dot gives an empty last part.
std::vector<std::string> Split(const std::string& token) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t dot; (dot = token.find('.', start)) != std::string::npos; start = dot + 1) {
        parts.push_back(token.substr(start, dot - start));
    }
    parts.push_back(token.substr(start));
    return parts;
}

}  // namespace

TEST(Base64Url, UsesTheUrlAlphabetWithoutPadding) {
    // RFC 4648 section 10 vectors, padding stripped; then the two characters that differ.
    EXPECT_EQ(Base64UrlEncode("f"), "Zg");
    EXPECT_EQ(Base64UrlEncode("foob"), "Zm9vYg");
    EXPECT_EQ(Base64UrlEncode("foobar"), "Zm9vYmFy");
    // Bytes FB FF split into the six-bit values 62, 63 and 60, which give '-', '_' and '8'.
    EXPECT_EQ(Base64UrlEncode("\xfb\xff"), "-_8");
    EXPECT_EQ(Base64UrlDecode("-_8"), std::string("\xfb\xff"));
    EXPECT_FALSE(Base64UrlDecode("+/8"));
    EXPECT_FALSE(Base64UrlDecode("Zg=="));
    // One character carries six bits, too few for a byte.
    EXPECT_FALSE(Base64UrlDecode("Z"));
}

TEST(IdentityToken, IssuesAnRs256JwtForTheAccount) {
    auto signer = IdentityToken::FromPrivateKeyPem(Keys().privatePem);
    ASSERT_TRUE(signer);
    std::string token = signer->Issue("local-0123abcd", 1700000000, 3600);

    auto parts = Split(token);
    ASSERT_EQ(parts.size(), 3u);
    // Compared as exact text, so key order and the lack of spaces count too.
    EXPECT_EQ(Base64UrlDecode(parts[0]), std::string(R"({"alg":"RS256","typ":"JWT"})"));
    auto claims = nlohmann::json::parse(*Base64UrlDecode(parts[1]));
    EXPECT_EQ(claims["sub"], "local-0123abcd");
    EXPECT_EQ(claims["aud"], "comboclimb-save");
    EXPECT_EQ(claims["iat"], 1700000000);
    // Expiry is issue time plus lifetime: 1700000000 + 3600.
    EXPECT_EQ(claims["exp"], 1700003600);
    EXPECT_EQ(token.find('='), std::string::npos);
    EXPECT_EQ(Base64UrlDecode(parts[2])->size(), 256u);  // RSA-2048 signature

    auto checked = IdentityToken::Verify(token, Keys().publicPem, 1700000001);
    ASSERT_TRUE(checked);
    EXPECT_EQ(checked->subject, "local-0123abcd");
}

TEST(IdentityToken, VerifyRefusesTamperedExpiredAndForeignTokens) {
    auto signer = IdentityToken::FromPrivateKeyPem(Keys().privatePem);
    ASSERT_TRUE(signer);
    std::string token = signer->Issue("alice", 1000, 60);
    // Issued at 1000 for 60 seconds, the token is already refused at 1060 itself, so the expiry
    // second is excluded.
    EXPECT_FALSE(IdentityToken::Verify(token, Keys().publicPem, 1060));  // expired

    // Header and signature stay genuine and the new claims are neither expired nor for another
    // audience, so the refusal has to come from the signature.
    auto parts = Split(token);
    std::string forged =
        parts[0] + "." +
        Base64UrlEncode(R"({"sub":"bob","aud":"comboclimb-save","iat":1000,"exp":9999})") + "." +
        parts[2];
    EXPECT_FALSE(IdentityToken::Verify(forged, Keys().publicPem, 1001));

    auto other = testkeys::MakeRsa();
    EXPECT_FALSE(IdentityToken::Verify(token, other.publicPem, 1001));
    // The untouched token still passes at the same time, which shows that the forged claims and
    // the foreign key caused the refusals above.
    EXPECT_TRUE(IdentityToken::Verify(token, Keys().publicPem, 1001));
}

TEST(IdentityToken, RefusesWeakOrMissingKeys) {
    std::string error;
    EXPECT_FALSE(IdentityToken::FromPrivateKeyPem(testkeys::MakeRsa(1024).privatePem, &error));
    EXPECT_NE(error.find("2048"), std::string::npos);
    EXPECT_FALSE(IdentityToken::FromPrivateKeyPem("not a key", &error));
    EXPECT_FALSE(IdentityToken::FromPrivateKeyFile("/nonexistent/identity.pem", &error));
    EXPECT_NE(error.find("/nonexistent/identity.pem"), std::string::npos);
}
