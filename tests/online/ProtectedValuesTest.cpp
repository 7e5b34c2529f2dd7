/*
 * Checks the chain from a password to a protected value: a key and IV derived from the password,
 * AES-256-CBC with that pair, text encryption on top, and value holders that depend on the
 * password in the current settings. The first tests pass a password themselves, while the
 * SecureValue tests rely on the settings the fixture installs, which must be in place before a
 * holder is made. The last test leaves encryption aside and covers a preference wrapper that works
 * from its own copy of the text.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "OnlineTestSupport.h"
#include "engine/Log.h"
#include "online/AESEncrypt.h"
#include "online/EncryptUtil.h"
#include "online/SecureValue.h"
#include "online/WrapPlayerPrefs.h"
#include "platform/crypto/Crypto.h"

using engine::PlayerPrefs;
namespace crypto = platform::crypto;

namespace {
class ProtectedValuesTest : public ::testing::Test, protected onlinetest::OnlineFixtureBase {};
}  // namespace

// The derivation, spelled out with the primitives (whose own vectors are in test_platform).
TEST_F(ProtectedValuesTest, KeyAndIvComeFromThePasswordAndItsLength) {
    const std::string password = "ABCDEFGHIJKLMNOPQRSTUVWXY";
    // The salt is the SHA-256 of the password's length written in decimal: 25 letters here, so the
    // text "25".
    crypto::Bytes salt = crypto::Sha256("25");
    // One run yields 48 bytes: the first 32 are the key and the last 16 the IV, so the same
    // password gives the same pair each time.
    auto derived = crypto::Pbkdf2HmacSha1(password, salt, 128, 48);
    ASSERT_TRUE(derived);
    std::array<std::uint8_t, 32> key;
    std::array<std::uint8_t, 16> iv;
    AESEncrypt::DeriveKeyAndIv(password, key, iv);
    EXPECT_TRUE(std::equal(key.begin(), key.end(), derived->begin()));
    EXPECT_TRUE(std::equal(iv.begin(), iv.end(), derived->begin() + 32));

    auto cipher = AESEncrypt::Instance().AESEncrypt256(crypto::AsBytes("hello"), password);
    EXPECT_EQ(cipher, crypto::Aes256CbcEncrypt(crypto::AsBytes("hello"), key, iv));
}

TEST_F(ProtectedValuesTest, CipherLengthsAndRoundTrip) {
    auto& aes = AESEncrypt::Instance();
    const std::string password = "0123456789012345678901234";
    // Padding is added even when the input fills its block: 16 bytes become 32, and an empty input
    // still gives one block of 16.
    EXPECT_EQ(aes.AESEncrypt256(crypto::Bytes(16, 'a'), password).size(), 32u);
    EXPECT_EQ(aes.AESEncrypt256(crypto::Bytes{}, password).size(), 16u);
    auto cipher = EncryptUtil::Encrypt("Combo Climb \xE2\x9C\x93", password);
    EXPECT_EQ(EncryptUtil::Decrypt(cipher, password), "Combo Climb \xE2\x9C\x93");
    // Another password gives other bytes or bad padding, never the text.
    EXPECT_NE(EncryptUtil::Decrypt(cipher, "another password of 25 ch"),
              std::optional<std::string>("Combo Climb \xE2\x9C\x93"));
}

TEST_F(ProtectedValuesTest, SecureValuesReadBackWhatWasWritten) {
    SecureValue<int> i(0);
    EXPECT_EQ(i.Value(), 0);
    EXPECT_EQ(i.ToString(), "0");
    i.SetValue(-15);
    EXPECT_EQ(i.Value(), -15);

    auto f = SecureValue<float>::Single(3.5f);
    EXPECT_EQ(f.Value(), 3.5f);
    f.SetValue(0.1f);
    EXPECT_EQ(f.Value(), 0.1f);
    // A float passes through seven significant digits, so 123.45678 comes back as 123.4568, while
    // 3.5 and 0.1 survive unchanged.
    f.SetValue(123.45678f);
    EXPECT_EQ(f.Value(), 123.4568f);
    EXPECT_EQ(f.ToString(), "123.4568");

    SecureValue<std::string> s("secret");
    EXPECT_EQ(s.Value(), "secret");
}

TEST_F(ProtectedValuesTest, AHolderWhosePasswordChangedReadsZeroAndLogs) {
    // The holder must be made before the new password is installed: its content then belongs to
    // the old one, and the read under the new one falls back to 0.
    SecureValue<int> value(42);
    platform::OnlineSettings changed = platform::OnlineSettings::Current();
    changed.protectionPassword = "zzzzzzzzzzzzzzzzzzzzzzzzz";
    platform::OnlineSettings::Install(changed);
    engine::LogCapture log;
    EXPECT_EQ(value.Value(), 0);
    EXPECT_EQ(log.Entries().size(), 1u);
}

TEST_F(ProtectedValuesTest, WrapPlayerPrefsCachesItsText) {
    // Constructing with a default writes it to the store when the key is absent, which is why the
    // store already holds "5" on the next line.
    WrapPlayerPrefs withDefault("K", "5");
    EXPECT_EQ(PlayerPrefs::GetString("K"), "5");
    EXPECT_EQ(withDefault.ValueToIntDefaultIs0(), 5);
    withDefault.SetValue("five");
    EXPECT_EQ(PlayerPrefs::GetString("K"), "five");
    // Text that isn't a number converts to 0 without an error, so this result can't be told from a
    // stored "0".
    EXPECT_EQ(withDefault.ValueToIntDefaultIs0(), 0);

    // Reads come from the copy, not the store.
    PlayerPrefs::SetString("K", "7");
    EXPECT_EQ(withDefault.Value(), "five");
    EXPECT_EQ(WrapPlayerPrefs("K").ToString(), "7");
    EXPECT_EQ(WrapPlayerPrefs("K", "9").Value(), "7");  // a stored text is kept
    EXPECT_EQ(WrapPlayerPrefs("absent").Value(), "");
}
