/*
 * Converts between bytes and Base64 text in the standard and the URL-safe form. The standard pair
 * does the real work, through 24-bit groups and a reverse table built at compile time; the URL
 * pair only translates the two differing characters and drops or restores the padding. Decoding
 * accepts just the text that encoding would produce, so each byte string has a single valid
 * spelling.
 */
#include "platform/codec/Base64.h"

#include <array>
#include <cstdint>

namespace platform::codec {
namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Characters outside the alphabet map to -1, hence the signed element type. '=' is one of them, so
// the decoder has to deal with padding before it looks a character up.
constexpr std::array<int8_t, 256> MakeDecodeTable() {
    std::array<int8_t, 256> table{};
    table.fill(-1);
    for (size_t i = 0; i < kAlphabet.size(); ++i)
        table[static_cast<uint8_t>(kAlphabet[i])] = int8_t(i);
    return table;
}
constexpr auto kDecode = MakeDecodeTable();

}  // namespace

std::string Base64Encode(std::string_view bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        uint32_t n = uint32_t(uint8_t(bytes[i])) << 16 | uint32_t(uint8_t(bytes[i + 1])) << 8 |
                     uint8_t(bytes[i + 2]);
        out += kAlphabet[n >> 18 & 63];
        out += kAlphabet[n >> 12 & 63];
        out += kAlphabet[n >> 6 & 63];
        out += kAlphabet[n & 63];
    }
    size_t rest = bytes.size() - i;
    if (rest > 0) {
        // One leftover byte gives two characters and "==", two give three characters and "=": "M"
        // becomes "TQ==".
        uint32_t n = uint32_t(uint8_t(bytes[i])) << 16;
        if (rest == 2) n |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        out += kAlphabet[n >> 18 & 63];
        out += kAlphabet[n >> 12 & 63];
        out += rest == 2 ? kAlphabet[n >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        int pad = 0;
        uint32_t n = 0;
        for (size_t k = 0; k < 4; ++k) {
            char c = text[i + k];
            if (c == '=') {
                // Padding only in the last group's final one or two places.
                if (!last || k < 2) return std::nullopt;
                ++pad;
                n <<= 6;
                continue;
            }
            // Once padding has begun, no data may follow in the group, so "TQ=A" is refused.
            if (pad > 0) return std::nullopt;
            int8_t v = kDecode[uint8_t(c)];
            if (v < 0) return std::nullopt;
            n = n << 6 | uint32_t(v);
        }
        // The bits past the last byte must be zero: otherwise several texts would decode to
        // the same bytes and a changed text would pass for the original.
        if ((pad == 1 && (n & 0xFF) != 0) || (pad == 2 && (n & 0xFFFF) != 0)) return std::nullopt;
        // A group holds three bytes less one for each '=', so "TQ==" yields only the first.
        out += char(n >> 16 & 0xFF);
        if (pad < 2) out += char(n >> 8 & 0xFF);
        if (pad < 1) out += char(n & 0xFF);
    }
    return out;
}

std::string Base64UrlEncode(std::string_view bytes) {
    std::string text = Base64Encode(bytes);
    while (!text.empty() && text.back() == '=') text.pop_back();
    for (char& c : text) {
        if (c == '+')
            c = '-';
        else if (c == '/')
            c = '_';
    }
    return text;
}

std::optional<std::string> Base64UrlDecode(std::string_view text) {
    // A lone character in the last group carries 6 bits, less than a byte, so no encoding has such
    // a length. The other lengths are padded back to a multiple of four below.
    if (text.size() % 4 == 1) return std::nullopt;
    std::string standard;
    standard.reserve(text.size() + 3);
    for (char c : text) {
        // Refused before the translation; otherwise '+' and '-' would both be read as the same
        // value.
        if (c == '+' || c == '/' || c == '=') return std::nullopt;
        standard.push_back(c == '-' ? '+' : c == '_' ? '/' : c);
    }
    while (standard.size() % 4 != 0) standard.push_back('=');
    return Base64Decode(standard);
}

}  // namespace platform::codec
