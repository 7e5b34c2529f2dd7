#include "data/HeightFormat.h"

#include <cmath>
#include <cstdio>
#include <limits>

std::int64_t HeightFormat::Hundredths(float metres) {
    // Hundredths in single precision, then to the even neighbour on a half (the default
    // rounding mode of nearbyint).
    double cents = std::nearbyint(double(metres * 100.0f));
    if (!std::isfinite(cents)) return 0;
    // Room for the millimetres too.
    constexpr double kLimit = double(std::numeric_limits<std::int64_t>::max() / 10);
    if (cents >= kLimit) return std::int64_t(kLimit);
    if (cents <= -kLimit) return -std::int64_t(kLimit);
    return std::int64_t(cents);
}

std::string HeightFormat::TextOfHundredths(std::int64_t hundredths, std::string_view unit) {
    bool negative = hundredths < 0;
    // Unsigned, so the most negative value has a magnitude too.
    std::uint64_t a = negative ? 0ULL - std::uint64_t(hundredths) : std::uint64_t(hundredths);
    char digits[32];
    std::snprintf(digits, sizeof digits, "%s%llu.%02llu", negative ? "-" : "",
                  (unsigned long long)(a / 100), (unsigned long long)(a % 100));
    return digits + std::string(unit);
}

std::string HeightFormat::Text(float metres, std::string_view unit) {
    return TextOfHundredths(Hundredths(metres), unit);
}

std::int64_t HeightFormat::Millimetres(float metres) {
    return Hundredths(metres) * 10;
}
