#include "runtime/Util.h"

#include "engine/Log.h"
#include "platform/codec/Base64.h"
#include "platform/codec/Zlib.h"

namespace Vesk {

std::string Util::ZipString(std::string_view text) {
    return platform::codec::Base64Encode(platform::codec::ZlibDeflate(text, 9));
}

std::string Util::UnzipString(std::string_view packed) {
    if (packed.empty()) return {};
    if (auto bytes = platform::codec::Base64Decode(packed)) {
        if (auto text = platform::codec::ZlibInflate(*bytes)) return *text;
    }
    engine::LogWarning("String decompressing is been failed");
    return std::string(packed);
}

}  // namespace Vesk
