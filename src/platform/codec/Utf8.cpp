/*
 * Walks UTF-8 text one code point at a time and replaces broken bytes. ReplaceInvalidUtf8 ignores
 * the decoded value and looks only at how far the index moved, so it relies on NextCodePoint
 * stepping exactly one byte on failure.
 */
#include "platform/codec/Utf8.h"

namespace platform::codec {

unsigned NextCodePoint(std::string_view text, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned c = byte(i);
    if (c < 0x80) {
        ++i;
        return c;
    }
    // 0xC0 and 0xC1 could only begin overlong forms, and 0xF5 upwards only values past U+10FFFF,
    // so they are refused here together with stray continuation bytes.
    size_t extra = c >= 0xC2 && c <= 0xDF   ? 1
                   : c >= 0xE0 && c <= 0xEF ? 2
                   : c >= 0xF0 && c <= 0xF4 ? 3
                                            : 0;
    if (extra == 0) {
        ++i;
        return 0xFFFD;
    }
    unsigned cp = c & (extra == 1 ? 0x1F : extra == 2 ? 0x0F : 0x07);
    for (size_t k = 1; k <= extra; ++k) {
        if (i + k >= text.size() || (byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        // Each continuation byte adds six bits: 0xC3 0xA9 gives 0x03 << 6 | 0x29 = 0xE9.
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += extra + 1;
    return cp;
}

std::string ReplaceInvalidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        size_t start = i;
        NextCodePoint(text, i);
        // Only a broken byte advances a single step from a byte at or above 0x80.
        bool broken = i - start == 1 && static_cast<unsigned char>(text[start]) >= 0x80;
        // A U+FFFD already present in the text advances three bytes, so it is copied and not taken
        // for a broken byte.
        if (broken) {
            out += "\xEF\xBF\xBD";
        } else {
            out.append(text.substr(start, i - start));
        }
    }
    return out;
}

}  // namespace platform::codec
