#pragma once
#include <charconv>

namespace engine {

// Floating-point text without std::to_chars / std::from_chars for float and double, which not
// every standard library has yet (the browser tool-chain's lacks them). Same contract:
// ToChars writes the shortest text that reads back as the same value, in fixed or scientific
// form, whichever is shorter (fixed on a tie), never NUL-terminated; FromChars reads the
// longest number at first (no leading space or '+', "inf", "nan" in any case) and reports
// errc::result_out_of_range for a value too large or too small for the type, leaving it as is.
// Both work in the "C" locale's notation, whatever the process locale is.
std::to_chars_result ToChars(char* first, char* last, float value);
std::to_chars_result ToChars(char* first, char* last, double value);
std::from_chars_result FromChars(const char* first, const char* last, float& value);
std::from_chars_result FromChars(const char* first, const char* last, double& value);

}  // namespace engine
