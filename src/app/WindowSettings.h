#pragma once
#include <filesystem>
#include <optional>

#include "engine/backend/sdl/SdlBackend.h"

namespace app {

// The window's size, position and fullscreen state, kept across starts in "window.toml" in the
// player's data folder (a setting of the machine, not progress: it is not in the preference
// store and never travels with a cloud save).
class WindowSettings {
public:
    static std::filesystem::path File(const std::filesystem::path& dataDir) {
        return dataDir / "window.toml";
    }
    // No value when there is no file or it does not read (a warning says why; the window then
    // opens at its default size).
    static std::optional<engine::sdl::WindowPlacement> Load(const std::filesystem::path& dataDir);
    // Written to a side file and renamed over the old one, so a crash never leaves half a file.
    static bool Save(const std::filesystem::path& dataDir, const engine::sdl::WindowPlacement& p);
};

}  // namespace app
