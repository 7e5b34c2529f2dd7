/*
 * Reads and writes the window's placement as a small TOML file. Load accepts the file as a whole
 * or not at all, so one bad key discards the rest too. Save writes a neighbouring file first and
 * swaps it in by rename.
 */
#include "app/WindowSettings.h"

#include <toml++/toml.h>

#include <fstream>
#include <system_error>

#include "engine/Log.h"

namespace app {

std::optional<engine::sdl::WindowPlacement> WindowSettings::Load(const std::filesystem::path& dataDir) {
    std::filesystem::path file = File(dataDir);
    std::error_code ec;
    // The error_code overload does not throw, and a missing file, normal on a first start, returns
    // without a warning.
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    toml::table t;
    try {
        t = toml::parse_file(file.string());
    } catch (const toml::parse_error& e) {
        engine::LogWarning("Window settings " + file.string() + " do not read (" +
                           std::string(e.description()) + "); the window opens at its default size");
        return std::nullopt;
    }
    engine::sdl::WindowPlacement p;
    auto whole = [&](const char* key, int& out, int64_t lo, int64_t hi) {
        // value_exact does not convert, so 540.0 or "540" is refused where 540 is read. The range
        // test comes before the cast and keeps the value within an int.
        auto v = t[key].value_exact<int64_t>();
        if (!v || *v < lo || *v > hi) return false;
        out = int(*v);
        return true;
    };
    auto fullscreen = t["fullscreen"].value_exact<bool>();
    if (!whole("x", p.x, -65536, 65536) || !whole("y", p.y, -65536, 65536) ||
        !whole("width", p.width, 90, 16384) || !whole("height", p.height, 160, 16384) || !fullscreen) {
        engine::LogWarning("Window settings " + file.string() +
                           " are incomplete or out of range; the window opens at its default size");
        return std::nullopt;
    }
    p.fullscreen = *fullscreen;
    return p;
}

bool WindowSettings::Save(const std::filesystem::path& dataDir, const engine::sdl::WindowPlacement& p) {
    std::filesystem::path file = File(dataDir), side = file;
    // Appends to the name, giving "window.toml.new" in the same folder, so the rename stays within
    // one file system.
    side += ".new";
    toml::table t{{"x", p.x}, {"y", p.y}, {"width", p.width}, {"height", p.height},
                  {"fullscreen", p.fullscreen}};
    {
        // The inner block closes the stream before the rename. The flush inside it brings out
        // write errors, such as a full disk, while the old file is still untouched.
        std::ofstream out(side, std::ios::trunc);
        out << "# The game's window when it was last closed (written by the game).\n" << t << "\n";
        if (!out.flush()) {
            engine::LogDebug("Window settings: " + side.string() + " cannot be written");
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(side, file, ec);
    if (ec) {
        engine::LogDebug("Window settings: " + file.string() + " cannot be written (" + ec.message() + ")");
        std::filesystem::remove(side, ec);
        return false;
    }
    return true;
}

}  // namespace app
