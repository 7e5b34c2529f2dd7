/*
 * Derives a key and IV from a password and runs AES over byte buffers with them. Both public
 * operations go through Prepare, which repeats the costly derivation only when the password
 * differs from the last one.
 */
#include "online/AESEncrypt.h"

#include <algorithm>

#include "platform/crypto/Crypto.h"

namespace crypto = platform::crypto;

void AESEncrypt::DeriveKeyAndIv(std::string_view password, std::array<std::uint8_t, 32>& key,
                                std::array<std::uint8_t, 16>& iv) {
    // The length in characters: UTF-8 lead bytes, one per code point.
    size_t chars = size_t(std::count_if(password.begin(), password.end(), [](char c) {
        // UTF-8 continuation bytes look like 10xxxxxx and are skipped, so a two-byte letter counts
        // as 1.
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
    crypto::Bytes salt = crypto::Sha256(std::to_string(chars));
    auto derived = crypto::Pbkdf2HmacSha1(password, salt, 128, 48);
    if (!derived) derived = crypto::Bytes(48, 0);  // not reachable with these parameters
    std::copy_n(derived->begin(), 32, key.begin());
    std::copy_n(derived->begin() + 32, 16, iv.begin());
}

void AESEncrypt::Prepare(std::string_view password) {
    // derived_ covers the first call, when key_ and iv_ hold nothing derived yet.
    if (derived_ && password_ == password) return;
    DeriveKeyAndIv(password, key_, iv_);
    password_ = password;
    derived_ = true;
}

AESEncrypt::Bytes AESEncrypt::AESEncrypt256(std::span<const std::uint8_t> data,
                                            std::string_view password) {
    Prepare(password);
    // A failed encryption comes back as an empty buffer, so callers must test for that.
    return crypto::Aes256CbcEncrypt(data, key_, iv_).value_or(Bytes{});
}

std::optional<AESEncrypt::Bytes> AESEncrypt::AESDecrypt256(std::span<const std::uint8_t> cipher,
                                                           std::string_view password) {
    Prepare(password);
    return crypto::Aes256CbcDecrypt(cipher, key_, iv_);
}
