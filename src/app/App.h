#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace app {

// What the game adds to the app's run; main.cpp fills it in, tests pass their own.
struct Game {
    // Runs once the app is set up (settings installed, preference store open, backend made)
    // and before the first scene loads.
    std::function<void()> startup;
    // With --autoplay only: called once per logic frame after that frame's scripted input was
    // queued and before Input::BeginFrame() and World::Step().
    std::function<void(long long frame)> autoplay;
    // With --autoplay-mode: told the mode ("runs" or "lobby") once, before the first scene.
    std::function<void(const std::string& mode)> autoplayMode;
    // Shows the player a message to acknowledge (a modal notice); onClosed runs when it is
    // closed. The app uses it to say what became of the saved progress.
    std::function<void(const std::string& title, const std::string& body,
                       std::function<void()> onClosed)>
        notice;
    // Shows a short message that fades by itself, given as a localisation term (the app says
    // "Screenshot saved" after F12 with it).
    std::function<void(const std::string& term)> toast;

    // Replays (main.cpp fills them with the game's replay library).
    struct Replays {
        // From the start: every run is recorded, finished ones kept under dataDir/runs.
        std::function<void(const std::filesystem::path& dataDir)> record;
        std::function<void()> stopRecording;
        // --seed: the first run's seed.
        std::function<void(uint64_t seed)> seedNextRun;
        // --record: writes the first run that finished to file; false with a reason.
        std::function<bool(const std::string& file, std::string& error)> writeFirst;
        // --replay: plays file, prints the one JSON line, returns the exit code (reason on
        // standard error for 2).
        std::function<int(const std::string& file, std::optional<int64_t> maxFrames)> check;
    } replays;
    // Tells the player, in a message box of its own, why a windowed game cannot start (another
    // Combo Climb holds the data folder); the console line is printed as well. Unset: SDL's
    // simple message box.
    std::function<void(const std::string& title, const std::string& body)> messageBox;
};

// Runs the game as the comboclimb executable does and returns the process's exit code:
// 0 after a normal end, 2 for bad flags or an unusable settings file, input script or
// preference value (one line on standard error), 1 when the window or a screenshot fails.
// Standard output carries only --help, the --prefs-dump JSON object and the --replay line.
// --headless --replay FILE checks a replay without a data folder, a backend or a first scene.
//
// Frame loop: every logic frame first queues that frame's scripted input (and the autoplay
// driver's), then Input::BeginFrame() and World::Get().Step() run one fixed 1/60 s step. A
// window accumulates real time and runs at most 4 logic frames per drawn frame (a slow machine
// slows the game down instead of falling behind forever); headless runs step as fast as they
// can and draw only for screenshots.
int Run(int argc, const char* const* argv, const Game& game = {});

}  // namespace app
