/*
 * Judges a player's name in one pass over its code points and returns the first problem met, or
 * nullopt for an acceptable name. The space test waits until after the loop because the last
 * character is known only then.
 */
#include "BoardName.h"

#include "platform/codec/Utf8.h"

namespace server {
namespace {

constexpr size_t kMaxCharacters = 16;

bool Printable(unsigned c) {
    if (c < 0x20 || (c >= 0x7f && c <= 0x9f)) return false;  // C0, DEL, C1
    if (c == 0xad || c == 0x034f || c == 0x061c || c == 0x180e) return false;
    if ((c >= 0x200b && c <= 0x200f) || (c >= 0x2028 && c <= 0x202e)) return false;
    if (c >= 0x2060 && c <= 0x206f) return false;
    if (c == 0xfeff || (c >= 0xfff9 && c <= 0xfffb)) return false;
    if (c >= 0xfdd0 && c <= 0xfdef) return false;    // noncharacters
    // Masking off bit 0 and the plane catches both per plane: 0x1fffe and 0x1ffff each give
    // 0xfffe.
    if ((c & 0xfffe) == 0xfffe) return false;        // U+xxFFFE, U+xxFFFF
    if (c >= 0xe0000 && c <= 0xe007f) return false;  // tags
    return true;
}

bool IsSpace(unsigned c) {
    return c == 0x20 || c == 0xa0 || c == 0x3000 || (c >= 0x2000 && c <= 0x200a);
}

}  // namespace

std::optional<std::string> PlayerNameProblem(std::string_view name) {
    if (name.empty()) return "the name is empty";
    size_t count = 0;
    unsigned first = 0, last = 0;
    for (size_t i = 0; i < name.size();) {
        size_t at = i;
        unsigned c = platform::codec::NextCodePoint(name, i);
        // U+FFFD from one byte is a broken sequence; a real U+FFFD takes three.
        if (c == 0xfffd && i - at != 3) return "the name is not valid UTF-8";
        if (!Printable(c)) return "the name holds a control or invisible character";
        // Counts code points, not bytes: sixteen three-byte characters (48 bytes) pass, a
        // seventeenth character fails.
        if (++count > kMaxCharacters) return "the name is longer than 16 characters";
        if (count == 1) first = c;
        last = c;
    }
    if (IsSpace(first) || IsSpace(last)) return "the name starts or ends with a space";
    return std::nullopt;
}

}  // namespace server
