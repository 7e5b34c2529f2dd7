#pragma once
#include <optional>
#include <string>
#include <string_view>

// The text forms of numbers in the save record and the protected values.
namespace ValueText {

// The general decimal text of a float with at most 7 significant digits: '.' as the decimal
// point, no trailing zeros, no point for whole numbers, "E+XX"/"E-XX" for very large or small
// magnitudes (120 -> "120", 123.5 -> "123.5", 123.45678 -> "123.4568", 1e-5 -> "1E-05").
std::string FormatFloat(float value);
std::string FormatInt(int value);

// An optional sign, digits, an optional decimal point with digits and an optional exponent;
// nothing else (no spaces, no "inf" or "nan"). No value when the text does not convert or is
// out of the float range.
std::optional<float> ParseFloat(std::string_view text);
// An optionally signed decimal integer within the signed 32-bit range.
std::optional<int> ParseInt(std::string_view text);

}  // namespace ValueText
