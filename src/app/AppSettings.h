#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"

// toml++ 3's table, as the library declares it (see platform/OnlineSettings.h).
namespace toml {
inline namespace v3 {
class table;
}
}  // namespace toml

namespace app {

// The [app] table of the settings file, then COMBOCLIMB_* environment variables, then flags.
struct AppSettings {
    int windowWidth = 540;
    int windowHeight = 960;
    bool vsync = true;
    std::filesystem::path dataDir;       // empty: the per-user folder (SDL_GetPrefPath)
    std::filesystem::path resourceRoot;  // empty: the built-in assets/ folder
    std::optional<uint64_t> seed;        // none: fixed in headless runs, from the clock in a window
    std::string fontRegular, fontBold, fontCjk;  // empty: found through fontconfig
    engine::LogLevel logLevel = engine::LogLevel::Warning;  // lowest level shown on the console
    std::string renderer = "auto";                          // "auto", "software" or "gpu"

    // Reads [app]; relative paths are taken relative to baseDir. Wrong types keep the default
    // and add a message to problems.
    void ReadToml(const toml::table& root, const std::filesystem::path& baseDir,
                  std::vector<std::string>& problems);
    // COMBOCLIMB_DATA_DIR, COMBOCLIMB_RESOURCE_ROOT, COMBOCLIMB_SEED, COMBOCLIMB_WINDOW_WIDTH,
    // COMBOCLIMB_WINDOW_HEIGHT, COMBOCLIMB_LOG_LEVEL.
    void ApplyEnvironment(std::vector<std::string>& problems);
};

// The settings file in use: the given path, else COMBOCLIMB_SETTINGS, else the repository's
// config/comboclimb.toml when it exists. Empty when there is none.
std::filesystem::path DefaultSettingsFile();

}  // namespace app
