#include "engine/CharConv.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace engine {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool StartsWithWord(const char* p, const char* last, const char* word) {
    for (; *word; ++word, ++p) {
        if (p == last || Lower(*p) != *word) return false;
    }
    return true;
}

// The digits and decimal exponent of the shortest scientific text that reads back as value.
template <class F>
void ShortestDigits(F value, std::string& digits, int& exponent) {
    constexpr int kMaxDigits = std::numeric_limits<F>::max_digits10;
    char buf[64];
    for (int precision = 1; precision <= kMaxDigits; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*e", precision - 1, double(value));
        F back;
        if constexpr (std::is_same_v<F, float>) {
            back = std::strtof(buf, nullptr);
        } else {
            back = std::strtod(buf, nullptr);
        }
        if (back == value || precision == kMaxDigits) break;
    }
    // buf is "d[.ddd]e[+-]xx" (the decimal point is the only character a locale could change).
    digits.clear();
    const char* p = buf;
    for (; *p && *p != 'e'; ++p) {
        if (IsDigit(*p)) digits.push_back(*p);
    }
    exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

std::to_chars_result Put(char* first, char* last, const std::string& text) {
    if (last - first < std::ptrdiff_t(text.size())) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

template <class F>
std::to_chars_result ShortestText(char* first, char* last, F value) {
    std::string sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) return Put(first, last, sign + "nan");
    if (std::isinf(value)) return Put(first, last, sign + "inf");
    if (value == 0) return Put(first, last, sign + "0");
    std::string digits;
    int exponent = 0;
    ShortestDigits(std::fabs(value), digits, exponent);

    std::string scientific = sign + digits.substr(0, 1);
    if (digits.size() > 1) scientific += "." + digits.substr(1);
    char exp[16];
    std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    scientific += exp;

    std::string fixed = sign;
    int count = int(digits.size());
    if (exponent >= 0) {
        if (count <= exponent + 1) {
            // A whole number is written with its exact digits (the same length), as the
            // standard's fixed form has it: 1e+18 as "1000000000000000000".
            char whole[400];
            std::snprintf(whole, sizeof whole, "%.0f", std::fabs(double(value)));
            fixed += whole;
        } else {
            fixed +=
                digits.substr(0, size_t(exponent + 1)) + "." + digits.substr(size_t(exponent + 1));
        }
    } else {
        fixed += "0." + std::string(size_t(-exponent - 1), '0') + digits;
    }
    return Put(first, last, fixed.size() <= scientific.size() ? fixed : scientific);
}

// The length of the number at the start of [first, last) in from_chars' general format, or 0.
size_t NumberLength(const char* first, const char* last) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    if (StartsWithWord(p, last, "infinity")) return size_t(p + 8 - first);
    if (StartsWithWord(p, last, "inf")) return size_t(p + 3 - first);
    if (StartsWithWord(p, last, "nan")) {
        p += 3;
        // An optional "(chars)" of letters, digits and underscores belongs to it.
        const char* q = p;
        if (q != last && *q == '(') {
            ++q;
            while (q != last &&
                   (IsDigit(*q) || (Lower(*q) >= 'a' && Lower(*q) <= 'z') || *q == '_'))
                ++q;
            if (q != last && *q == ')') p = q + 1;
        }
        return size_t(p - first);
    }
    int digits = 0;
    while (p != last && IsDigit(*p)) ++p, ++digits;
    if (p != last && *p == '.') {
        ++p;
        while (p != last && IsDigit(*p)) ++p, ++digits;
    }
    if (digits == 0) return 0;
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        if (q != last && IsDigit(*q)) {
            while (q != last && IsDigit(*q)) ++q;
            p = q;
        }
    }
    return size_t(p - first);
}

template <class F>
std::from_chars_result ReadNumber(const char* first, const char* last, F& value) {
    size_t length = NumberLength(first, last);
    if (length == 0) return {first, std::errc::invalid_argument};
    std::string text(first, length);
    // strtod reads the locale's decimal point: hand it the one the locale uses.
    if (const char* point = std::strchr(text.c_str(), '.')) {
        char local[8];
        std::snprintf(local, sizeof local, "%.1f", 0.5);
        text[size_t(point - text.c_str())] = local[1];
    }
    errno = 0;
    F parsed;
    if constexpr (std::is_same_v<F, float>) {
        parsed = std::strtof(text.c_str(), nullptr);
    } else {
        parsed = std::strtod(text.c_str(), nullptr);
    }
    // Out of range: an overflow to infinity or an underflow to zero (a subnormal result is a
    // value, as from_chars has it).
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) {
        return {first + length, std::errc::result_out_of_range};
    }
    value = parsed;
    return {first + length, std::errc()};
}

}  // namespace

std::to_chars_result ToChars(char* first, char* last, float value) {
    return ShortestText(first, last, value);
}

std::to_chars_result ToChars(char* first, char* last, double value) {
    return ShortestText(first, last, value);
}

std::from_chars_result FromChars(const char* first, const char* last, float& value) {
    return ReadNumber(first, last, value);
}

std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    return ReadNumber(first, last, value);
}

}  // namespace engine
