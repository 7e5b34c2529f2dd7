/*
 * Turns numbers into text and reads them back strictly, giving an empty optional instead of
 * throwing when a text does not convert. ParseFloat checks the grammar by hand before converting,
 * which keeps out words such as "inf". A round trip is not exact for every float: seven digits can
 * lose the last bits, and the "NaN" and "Infinity" texts do not parse.
 */
#include "online/ValueText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/CharConv.h"

namespace ValueText {

std::string FormatFloat(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0.0f) return "0";  // also -0
    char buffer[32];
    // %g drops trailing zeros and takes an exponent below 1e-4 or from 1e7 on: 1234567 stays as it
    // is, 12345678 becomes 1.234568e+07.
    std::snprintf(buffer, sizeof buffer, "%.7g", double(value));
    std::string text(buffer);
    // printf's exponent is "e+05"; the general format writes "E+05".
    if (size_t e = text.find('e'); e != std::string::npos) text[e] = 'E';
    return text;
}

std::string FormatInt(int value) {
    return std::to_string(value);
}

std::optional<float> ParseFloat(std::string_view text) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    // Counts digits on both sides of the point together, so "5." and ".5" pass while "." and "-"
    // do not.
    size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++expDigits;
        // An exponent mark needs at least one digit, so "1e" and "1e+" are refused.
        if (expDigits == 0) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;
    // from_chars does not take a leading '+'.
    std::string_view body = text.front() == '+' ? text.substr(1) : text;
    float value = 0;
    auto [end, ec] = engine::FromChars(body.data(), body.data() + body.size(), value);
    // Too large and too small share this error code, so the text is read again as a double to tell
    // them apart: 1e-50 gives 0, 1e39 gives no value.
    if (ec == std::errc::result_out_of_range) {
        // Underflow reads as zero; overflow does not convert.
        double wide = std::strtod(std::string(body).c_str(), nullptr);
        if (std::isinf(wide) || std::fabs(wide) > 3.4028235e38) return std::nullopt;
        return 0.0f;
    }
    if (ec != std::errc() || end != body.data() + body.size()) return std::nullopt;
    return value;
}

std::optional<int> ParseInt(std::string_view text) {
    std::string_view body = !text.empty() && text.front() == '+' ? text.substr(1) : text;
    // The sizes differ only when a '+' was dropped. Without this check "+-5" would read as -5,
    // because from_chars accepts a minus.
    if (body.empty() ||
        (body.size() != text.size() && (body.front() == '+' || body.front() == '-'))) {
        return std::nullopt;
    }
    int value = 0;
    auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
    // "12a" stops before its end and 2147483648 is out of range; both give no value.
    if (ec != std::errc() || end != body.data() + body.size()) return std::nullopt;
    return value;
}

}  // namespace ValueText
