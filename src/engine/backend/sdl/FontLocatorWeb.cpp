#include <filesystem>

#include "engine/backend/sdl/FontLocator.h"

namespace engine::sdl {

// In the browser the fonts are files of the page's data package (scripts/build-web.sh puts
// them there): DejaVu Sans Book and Bold, and WenQuanYi Micro Hei cut down to the characters
// the game's texts use.
FontPaths LocateFonts(FontPaths given) {
    auto pick = [](std::string& entry, const char* file) {
        std::error_code ec;
        if (entry.empty() && std::filesystem::is_regular_file(file, ec)) entry = file;
    };
    pick(given.regular, "/fonts/DejaVuSans.ttf");
    pick(given.bold, "/fonts/DejaVuSans-Bold.ttf");
    pick(given.cjk, "/fonts/wqy-microhei.ttf");
    return given;
}

}  // namespace engine::sdl
