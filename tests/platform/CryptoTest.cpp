/*
 * Checks the crypto helpers against published test vectors and then against inputs they must
 * refuse. Vectors are written as hex: FromHex turns them into bytes for the call, and Hex turns
 * results back into text so that a mismatch is readable. Key derivation, encryption and decryption
 * return an optional, and an empty one means refusal, so the tests assert on it before using the
 * value.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/crypto/Crypto.h"

using namespace platform::crypto;

namespace {

std::string Hex(const Bytes& b) {
    // The high four bits come first, so the byte 0xba gives "ba". Digits are lower case, and the
    // expected strings must be too.
    static const char* d = "0123456789abcdef";
    std::string s;
    for (auto c : b) {
        s.push_back(d[c >> 4]);
        s.push_back(d[c & 15]);
    }
    return s;
}

Bytes FromHex(std::string_view hex) {
    Bytes out;
    // Takes two digits at a time; a leftover odd digit is dropped. Writing the test as i + 1 <
    // size avoids subtracting from an unsigned zero when the text is empty.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(std::uint8_t(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return out;
}

}  // namespace

// FIPS 180-2, appendix B.1 (one-block message "abc").
TEST(Crypto, Sha256OfAbcMatchesFips180) {
    EXPECT_EQ(Hex(Sha256("abc")),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

// RFC 6070 (PKCS #5 PBKDF2 HMAC-SHA1 test vectors), section 2.
TEST(Crypto, Pbkdf2HmacSha1MatchesRfc6070) {
    // SHA-1 yields 20 bytes, so a length of 25 needs a second derived block and 16 cuts the first
    // one short. The last row gives explicit lengths (9 and 5) because a plain literal would end
    // at its embedded zero byte.
    struct Case {
        std::string password, salt;
        int iterations;
        size_t length;
        const char* expected;
    } cases[] = {
        {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16,
         "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    for (const auto& c : cases) {
        auto key = Pbkdf2HmacSha1(c.password, AsBytes(c.salt), c.iterations, c.length);
        ASSERT_TRUE(key);
        EXPECT_EQ(Hex(*key), c.expected) << c.password << " / " << c.iterations;
    }
}

// NIST SP 800-38A, appendix F.2.5 (CBC-AES256.Encrypt) and F.2.6 (Decrypt).
TEST(Crypto, Aes256CbcMatchesSp80038a) {
    Bytes key = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    Bytes iv = FromHex("000102030405060708090a0b0c0d0e0f");
    Bytes plain = FromHex(
        "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
        "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
    const std::string cipherHex =
        "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
        "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b";

    // The vector is four whole blocks with no padding, so padding has to be switched off to get
    // the same 64 bytes.
    auto raw = Aes256CbcEncrypt(plain, key, iv, Padding::None);
    ASSERT_TRUE(raw);
    EXPECT_EQ(Hex(*raw), cipherHex);
    auto back = Aes256CbcDecrypt(FromHex(cipherHex), key, iv, Padding::None);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, plain);

    // With PKCS#7 the same blocks come first, then one whole block of padding.
    auto padded = Aes256CbcEncrypt(plain, key, iv);
    ASSERT_TRUE(padded);
    // 64 bytes of data plus 16 of padding. The 128 hex digits compared next are those first 64
    // bytes; in CBC a block depends on the ones before it, so the added block cannot change them.
    ASSERT_EQ(padded->size(), 80u);
    EXPECT_EQ(Hex(*padded).substr(0, 128), cipherHex);
    EXPECT_EQ(Aes256CbcDecrypt(*padded, key, iv), plain);
}

TEST(Crypto, AesRefusesBadPaddingLengthsAndKeySizes) {
    // "some text" is 9 bytes, so the cipher text is a single 16-byte block ending in seven padding
    // bytes once decrypted.
    Bytes key(32, 7), iv(16, 1);
    auto cipher = Aes256CbcEncrypt(AsBytes("some text"), key, iv);
    ASSERT_TRUE(cipher);
    Bytes otherKey(32, 8);
    // A wrong key almost always leaves bad padding; this pair is checked to.
    EXPECT_FALSE(Aes256CbcDecrypt(*cipher, otherKey, iv));
    // 15 bytes are not a whole number of blocks, and empty input has no block that could hold
    // padding; both must be refused.
    Bytes truncated(cipher->begin(), cipher->end() - 1);
    EXPECT_FALSE(Aes256CbcDecrypt(truncated, key, iv));
    EXPECT_FALSE(Aes256CbcDecrypt(Bytes{}, key, iv));
    // A 16-byte key is a valid AES size but not the 32 bytes AES-256 needs, and CBC needs an IV of
    // one full 16-byte block.
    EXPECT_FALSE(Aes256CbcEncrypt(AsBytes("x"), Bytes(16, 0), iv));
    EXPECT_FALSE(Aes256CbcEncrypt(AsBytes("x"), key, Bytes(8, 0)));
}
