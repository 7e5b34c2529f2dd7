#pragma once
#include <functional>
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
    // Shows the player a message to acknowledge (a modal notice); onClosed runs when it is
    // closed. The app uses it to say what became of the saved progress.
    std::function<void(const std::string& title, const std::string& body,
                       std::function<void()> onClosed)>
        notice;
    // Shows a short message that fades by itself, given as a localisation term (the app says
    // "Screenshot saved" after F12 with it).
    std::function<void(const std::string& term)> toast;
};

// Runs the game as the comboclimb executable does and returns the process's exit code:
// 0 after a normal end, 2 for bad flags or an unusable settings file, input script or
// preference value (one line on standard error), 1 when the window or a screenshot fails.
// Standard output carries only --help and the --prefs-dump JSON object.
//
// Frame loop: every logic frame first queues that frame's scripted input (and the autoplay
// driver's), then Input::BeginFrame() and World::Get().Step() run one fixed 1/60 s step. A
// window accumulates real time and runs at most 4 logic frames per drawn frame (a slow machine
// slows the game down instead of falling behind forever); headless runs step as fast as they
// can and draw only for screenshots.
int Run(int argc, const char* const* argv, const Game& game = {});

}  // namespace app
