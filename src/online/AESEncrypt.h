#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/SingleTone.h"

// Password-based AES-256-CBC with PKCS#7 padding. Key and IV come from the password alone:
// salt = SHA-256 of the decimal text of the password's length in characters; PBKDF2-HMAC-SHA1
// with 128 iterations gives 48 bytes, the first 32 the key, the next 16 the IV. The derived
// pair of the last password is kept, since it depends on nothing else. Main thread only.
// The process-wide instance is Instance() (SingleTone).
class AESEncrypt : public Vesk::SingleTone<AESEncrypt> {
public:
    using Bytes = std::vector<std::uint8_t>;

    Bytes AESEncrypt256(std::span<const std::uint8_t> data, std::string_view password);
    // No value when the bytes were not made with this password (bad padding or length).
    std::optional<Bytes> AESDecrypt256(std::span<const std::uint8_t> cipher,
                                       std::string_view password);

    // The derivation itself, uncached (tests, benchmarks).
    static void DeriveKeyAndIv(std::string_view password, std::array<std::uint8_t, 32>& key,
                               std::array<std::uint8_t, 16>& iv);

private:
    void Prepare(std::string_view password);

    bool derived_ = false;
    std::string password_;
    std::array<std::uint8_t, 32> key_{};
    std::array<std::uint8_t, 16> iv_{};
};
