/*
 * Fills each empty font path through fontconfig, trying a preferred family first and a generic
 * pattern after it, and leaves given paths alone. Match does one lookup and returns an empty
 * string on failure, which is what lets LocateFonts move on to the next pattern.
 */
#include "engine/backend/sdl/FontLocator.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <memory>

namespace engine::sdl {

namespace {

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

// The file of the best match for pattern, when its family is wantedFamily (empty: any family).
std::string Match(const char* pattern, const char* wantedFamily) {
    PatternPtr pat(FcNameParse(reinterpret_cast<const FcChar8*>(pattern)));
    if (!pat) return {};
    // Both substitutions must come before FcFontMatch, which expects a completed pattern.
    FcConfigSubstitute(nullptr, pat.get(), FcMatchPattern);
    FcDefaultSubstitute(pat.get());
    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(nullptr, pat.get(), &result));
    if (!match || result != FcResultMatch) return {};
    FcChar8* family = nullptr;
    FcChar8* file = nullptr;
    if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || !file) return {};
    // Fontconfig answers with the nearest font when the family is missing, so the name is
    // compared; otherwise a substitute would pass as the preferred face.
    if (wantedFamily && *wantedFamily) {
        if (FcPatternGetString(match.get(), FC_FAMILY, 0, &family) != FcResultMatch || !family)
            return {};
        if (std::string(reinterpret_cast<const char*>(family)) != wantedFamily) return {};
    }
    // Copied because file points into memory that match owns.
    std::string path(reinterpret_cast<const char*>(file));
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) ? path : std::string();
}

}  // namespace

FontPaths LocateFonts(FontPaths given) {
    // If fontconfig cannot start, empty entries stay empty.
    if (!FcInit()) return given;
    if (given.regular.empty()) given.regular = Match("DejaVu Sans:style=Book", "DejaVu Sans");
    if (given.regular.empty()) given.regular = Match("sans-serif", nullptr);
    if (given.bold.empty()) given.bold = Match("DejaVu Sans:style=Bold", "DejaVu Sans");
    if (given.bold.empty()) given.bold = Match("sans-serif:bold", nullptr);
    if (given.cjk.empty()) given.cjk = Match("WenQuanYi Micro Hei", "WenQuanYi Micro Hei");
    if (given.cjk.empty()) given.cjk = Match("sans-serif:lang=zh-cn", nullptr);
    if (given.cjk.empty()) given.cjk = Match("sans-serif:lang=ja", nullptr);
    // Only file names are kept; fontconfig's caches are not needed after this.
    FcFini();
    return given;
}

}  // namespace engine::sdl
