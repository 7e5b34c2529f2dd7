#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Text front end of AESEncrypt.
class EncryptUtil {
public:
    static std::vector<std::uint8_t> Encrypt(std::string_view text, std::string_view password);
    // No value when the bytes do not decipher with this password.
    static std::optional<std::string> Decrypt(std::span<const std::uint8_t> bytes,
                                              std::string_view password);
};
