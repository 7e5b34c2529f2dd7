#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace platform::codec {

// Decodes the UTF-8 sequence at text[i] and advances past it. A broken byte (a stray
// continuation, a truncated or overlong sequence, a surrogate, a value past U+10FFFF) gives
// U+FFFD and advances one byte. The caller makes sure i < text.size().
unsigned NextCodePoint(std::string_view text, size_t& i);

// The text with every broken byte replaced by U+FFFD, so one bad byte never makes a reader
// reject a whole text.
std::string ReplaceInvalidUtf8(std::string_view text);

}  // namespace platform::codec
