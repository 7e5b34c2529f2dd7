// The packed text of the save record: standard Base64, zlib inflate, and the two together as
// the game's UnzipString.
#include <string>

#include "FuzzSupport.h"
#include "engine/Log.h"
#include "platform/codec/Base64.h"
#include "platform/codec/Utf8.h"
#include "platform/codec/Zlib.h"
#include "runtime/Util.h"

using platform::codec::Base64Decode;
using platform::codec::Base64Encode;
using platform::codec::ReplaceInvalidUtf8;
using platform::codec::TextInflateCap;
using platform::codec::ZlibDeflate;
using platform::codec::ZlibInflate;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::SetLogToStderr(false), true);
    (void)quiet;
    std::string_view input = fuzz::Text(data, size);

    // Strict Base64: whatever decodes is the one encoding of its bytes.
    if (auto bytes = Base64Decode(input)) {
        if (Base64Encode(*bytes) != input) {
            std::fprintf(stderr, "[%.*s] decodes, but encodes back as [%s]\n", int(input.size()),
                         input.data(), Base64Encode(*bytes).c_str());
        }
        CC_FUZZ_CHECK(Base64Encode(*bytes) == input);
        // A packed record: its inflated text, read as UTF-8, is what the game reads.
        if (auto text = ZlibInflate(*bytes, TextInflateCap(bytes->size()))) {
            CC_FUZZ_CHECK(Vesk::Util::UnzipString(input) == ReplaceInvalidUtf8(*text));
        }
    }
    CC_FUZZ_CHECK(Base64Decode(Base64Encode(input)) == std::string(input));

    // Raw zlib streams, with a small cap on the inflated size taken from the input.
    size_t cap = size == 0 ? 0 : size_t(data[0]) * 64;
    if (auto out = ZlibInflate(input, cap)) {
        CC_FUZZ_CHECK(out->size() <= cap);
        CC_FUZZ_CHECK(ZlibInflate(ZlibDeflate(*out)) == *out);
    }
    if (auto out = ZlibInflate(input)) {
        CC_FUZZ_CHECK(out->size() <= (size_t(64) << 20));
        if (cap >= out->size()) CC_FUZZ_CHECK(ZlibInflate(input, cap) == *out);
    }

    // The game's packing: text that does not unpack comes back unchanged.
    std::string unzipped = Vesk::Util::UnzipString(input);
    auto decoded = Base64Decode(input);
    if (!decoded || !ZlibInflate(*decoded, TextInflateCap(decoded->size()))) {
        CC_FUZZ_CHECK(unzipped == input);
    }
    if (input.size() <= (size_t(64) << 10)) {
        CC_FUZZ_CHECK(Vesk::Util::UnzipString(Vesk::Util::ZipString(input)) ==
                      ReplaceInvalidUtf8(input));
    }
    // Reading as UTF-8 keeps valid text as it is and is stable.
    std::string utf8 = ReplaceInvalidUtf8(input);
    CC_FUZZ_CHECK(ReplaceInvalidUtf8(utf8) == utf8);
    return 0;
}
