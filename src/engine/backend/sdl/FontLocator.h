#pragma once
#include <string>

namespace engine::sdl {

// Font files for the three faces the text system uses. Empty entries are looked up through
// fontconfig: DejaVu Sans (Book and Bold) for Latin and a CJK face (WenQuanYi Micro Hei, else
// any face covering Chinese, Japanese and Korean) as the per-glyph fallback.
struct FontPaths {
    std::string regular;
    std::string bold;
    std::string cjk;
};

// Fills the empty entries; an entry fontconfig cannot find stays empty.
FontPaths LocateFonts(FontPaths given = {});

}  // namespace engine::sdl
