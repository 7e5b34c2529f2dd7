#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace platform::crypto {

using Bytes = std::vector<std::uint8_t>;

inline std::span<const std::uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// SHA-256 digest (32 bytes).
Bytes Sha256(std::span<const std::uint8_t> data);
inline Bytes Sha256(std::string_view text) {
    return Sha256(AsBytes(text));
}

// PBKDF2 (RFC 2898) with HMAC-SHA1. No value only when OpenSSL refuses the parameters.
std::optional<Bytes> Pbkdf2HmacSha1(std::string_view password, std::span<const std::uint8_t> salt,
                                    int iterations, std::size_t length);

enum class Padding { Pkcs7, None };

// AES-256-CBC. The key is 32 bytes and the IV 16; anything else gives no value. Decryption also
// gives no value for a wrong length or bad padding, so a damaged cipher text never reads as data.
std::optional<Bytes> Aes256CbcEncrypt(std::span<const std::uint8_t> plain,
                                      std::span<const std::uint8_t> key,
                                      std::span<const std::uint8_t> iv,
                                      Padding padding = Padding::Pkcs7);
std::optional<Bytes> Aes256CbcDecrypt(std::span<const std::uint8_t> cipher,
                                      std::span<const std::uint8_t> key,
                                      std::span<const std::uint8_t> iv,
                                      Padding padding = Padding::Pkcs7);

// Cryptographically strong random bytes.
Bytes RandomBytes(std::size_t count);

}  // namespace platform::crypto
