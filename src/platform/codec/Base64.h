#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace platform::codec {

// Standard Base64 (RFC 4648 section 4) with '=' padding.
std::string Base64Encode(std::string_view bytes);

// Strict decoding: the standard alphabet, correct padding, no whitespace. Anything else
// gives no value, so a corrupted text is never mistaken for data.
std::optional<std::string> Base64Decode(std::string_view text);

// The URL-safe alphabet of RFC 4648 section 5 ('-' and '_') without padding, as JSON Web
// Tokens use it. Decoding is as strict: padding or the standard alphabet give no value.
std::string Base64UrlEncode(std::string_view bytes);
std::optional<std::string> Base64UrlDecode(std::string_view text);

}  // namespace platform::codec
