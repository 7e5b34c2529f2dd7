#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// The executable's flags.
struct LaunchOptions {
    bool headless = false;
    std::optional<int64_t> frames;  // logic frames to run; none: until the game quits
    std::optional<uint64_t> seed;
    std::string inputScript;
    std::string scene;
    std::string screenshot;
    std::optional<int64_t> screenshotFrame;  // none: after the last frame
    std::string dataDir;
    std::string settings;
    std::vector<std::string> prefInts, prefFloats, prefTexts;  // KEY=VALUE
    bool prefsDump = false;
    bool autoplay = false;
    std::string replay;                // --replay: check this file and exit
    std::optional<int64_t> maxFrames;  // --max-frames: refuse longer replays
    std::string record;                // --record: the first finished run's replay goes here
    std::string autoplayMode;          // empty: the driver's default (runs)
    std::string logLevel;              // empty: the settings' level
};

enum class ParseResult { Run, Exit, Error };

// Parses argv. Exit: --help was printed (exit 0). Error: message holds one line.
ParseResult ParseCommandLine(int argc, const char* const* argv, LaunchOptions& out,
                             std::string& message);

}  // namespace app
