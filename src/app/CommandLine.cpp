/*
 * Turns argv into LaunchOptions in two stages. Each option is bound to its field of o by
 * reference, so cli.parse() writes straight into the caller's struct and a flag that is not given
 * leaves its field as it was. Checks on a single value run inside the parse; rules that tie one
 * flag to another run after it, and the first one broken sets message and ends the call. On Error,
 * o may already be partly filled.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <iostream>

namespace app {

ParseResult ParseCommandLine(int argc, const char* const* argv, LaunchOptions& o,
                             std::string& message) {
    // Counts and seeds: no sign (an unsigned parse would otherwise wrap "-1" around).
    const CLI::Validator kNotNegative(
        [](std::string& s) -> std::string {
            // A non-empty return is the refusal text and an empty one accepts: "-1" gives "must be
            // 0 or more, got -1", while "5" goes on to the number parse.
            return !s.empty() && s[0] == '-' ? "must be 0 or more, got " + s : std::string();
        },
        "N>=0", "NotNegative");
    CLI::App cli("Combo Climb: a casual arcade climbing game.", "comboclimb");
    cli.add_flag("--headless", o.headless, "Run without a window or audio device");
    cli.add_option("--frames", o.frames, "Stop after N logic frames (1/60 s each)")
        ->check(kNotNegative);
    cli.add_option("--seed", o.seed, "Seed of the gameplay random source")->check(kNotNegative);
    cli.add_option("--input-script", o.inputScript,
                   "Replay input from FILE (FRAME EVENT ARGS per line)");
    cli.add_option("--scene", o.scene, "Start in scene NAME");
    cli.add_option("--screenshot", o.screenshot, "Write a PNG of the screen to PATH");
    cli.add_option("--screenshot-frame", o.screenshotFrame,
                   "Take the screenshot after logic frame N (from 0)")
        ->check(kNotNegative);
    cli.add_option("--data-dir", o.dataDir, "Player data folder (preference store, captures)");
    cli.add_option("--settings", o.settings, "Settings file (TOML)");
    // allow_extra_args(false) limits each flag to one value; a vector option would otherwise take
    // the words after it too. Several keys repeat the flag: --pref-int A=1 --pref-int B=2.
    cli.add_option("--pref-int", o.prefInts,
                   "Write KEY=N into the preference store before the first frame")
        ->allow_extra_args(false);
    cli.add_option("--pref-float", o.prefFloats,
                   "Write KEY=X into the preference store before the first frame")
        ->allow_extra_args(false);
    cli.add_option("--pref-text", o.prefTexts,
                   "Write KEY=S into the preference store before the first frame")
        ->allow_extra_args(false);
    cli.add_flag("--prefs-dump", o.prefsDump,
                 "After the run, print the preference store as JSON on stdout");
    cli.add_flag("--autoplay", o.autoplay, "Let the game play by itself");
    cli.add_option("--replay", o.replay,
                   "With --headless: play the replay FILE, print its result as one JSON line and "
                   "exit (0 it matches, 3 it does not, 2 it cannot be played)");
    cli.add_option("--max-frames", o.maxFrames,
                   "With --replay: refuse a replay longer than N frames")
        ->check(kNotNegative);
    cli.add_option("--record", o.record,
                   "Write the replay of the first run that ends to FILE (with --headless)");
    cli.add_option("--autoplay-mode", o.autoplayMode,
                   "What autoplay plays: runs (retry after retry) or lobby (run, lobby, run)")
        ->check(CLI::IsMember({"runs", "lobby"}));
    // ignore_case accepts WARNING as well, but check() does not rewrite the text, so readers of
    // logLevel must expect either case.
    cli.add_option("--log-level", o.logLevel,
                   "Lowest level written to the console: debug, info, warning (default) or error")
        ->check(CLI::IsMember({"debug", "info", "warning", "error"}, CLI::ignore_case));
    // CallForHelp derives from ParseError, so its handler has to come first or --help would end as
    // an error.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << cli.help();
        return ParseResult::Exit;
    } catch (const CLI::ParseError& e) {
        message = e.what();
        return ParseResult::Error;
    }
    // Naming a mode is enough: --autoplay-mode lobby turns autoplay on by itself.
    if (!o.autoplayMode.empty()) o.autoplay = true;
    if (o.screenshotFrame && o.screenshot.empty()) {
        message = "--screenshot-frame needs --screenshot";
        return ParseResult::Error;
    }
    if (!o.replay.empty() && !o.headless) {
        message = "--replay needs --headless";
        return ParseResult::Error;
    }
    // Tests whether the flag was given, not its value, so --max-frames 0 without --replay is
    // refused too.
    if (o.maxFrames && o.replay.empty()) {
        message = "--max-frames needs --replay";
        return ParseResult::Error;
    }
    if (!o.record.empty() && !o.headless) {
        message = "--record needs --headless";
        return ParseResult::Error;
    }
    return ParseResult::Run;
}

}  // namespace app
