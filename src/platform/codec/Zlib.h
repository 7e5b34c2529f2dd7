#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform::codec {

// A zlib (RFC 1950) stream of the bytes; level 9 gives a stream that starts 0x78 0xDA.
std::string ZlibDeflate(std::string_view bytes, int level = 9);

// Inflates one complete zlib stream. No value when the stream is damaged, truncated, followed
// by extra bytes, or would inflate to more than maxOutput bytes.
std::optional<std::string> ZlibInflate(std::string_view stream, size_t maxOutput = 64u << 20);

// An inflate cap for a short text packed with ZlibDeflate: generous for text (which packs a
// few times smaller, not hundreds), so a stream of a few hundred bytes that would unpack to
// megabytes is refused. 64 KiB at least, 64 MiB at most.
size_t TextInflateCap(size_t streamSize);

// The same, telling a damaged stream from one that is too large (the server answers them
// differently). Inflating stops as soon as the output passes maxOutput, so a small input can
// never make it allocate a large one. `out` holds the bytes only when the result is Ok.
enum class InflateResult { Ok, Damaged, TooLarge };
InflateResult ZlibInflateInto(std::string_view stream, size_t maxOutput, std::string& out);

}  // namespace platform::codec
