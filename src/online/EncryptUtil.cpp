/*
 * Hands text as raw bytes to the shared AESEncrypt instance and rebuilds a string from the
 * deciphered bytes, so both directions reuse its cached key while the password stays the same.
 */
#include "online/EncryptUtil.h"

#include "online/AESEncrypt.h"
#include "platform/crypto/Crypto.h"

std::vector<std::uint8_t> EncryptUtil::Encrypt(std::string_view text, std::string_view password) {
    return AESEncrypt::Instance().AESEncrypt256(platform::crypto::AsBytes(text), password);
}

std::optional<std::string> EncryptUtil::Decrypt(std::span<const std::uint8_t> bytes,
                                                std::string_view password) {
    auto plain = AESEncrypt::Instance().AESDecrypt256(bytes, password);
    if (!plain) return std::nullopt;
    return std::string(plain->begin(), plain->end());
}
