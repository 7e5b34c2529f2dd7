#pragma once
#include <string>
#include <string_view>

namespace Vesk {

// The in-house library's static utilities (distinct from the game's own Util).
class Util {
public:
    // UTF-8 text -> zlib level 9 stream -> standard Base64 with padding.
    static std::string ZipString(std::string_view text);
    // The reverse; a text that does not unpack is logged and returned unchanged.
    static std::string UnzipString(std::string_view packed);
};

}  // namespace Vesk
