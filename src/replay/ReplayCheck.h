#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "replay/ReplayFile.h"

namespace replay {

// Plays a replay's inputs through the run scene, headless and as fast as it goes, on a
// preference store of its own (the player's is never touched), and compares what the
// simulation makes of them with what the file says.
struct CheckOptions {
    std::optional<int64_t> maxFrames;  // longer files are refused
    bool anyBuild = false;             // play a file of another build too (the stored test set)
    bool effects = true;               // presentation on or off: the result must not differ
};

struct CheckResult {
    // 0: the simulation agrees with the file; 3: it does not; 2: the file was not played
    // (malformed, another format version or build, too long), reason says why.
    int exitCode = 2;
    std::string reason;
    std::optional<Replay> file;
    Replay computed;  // summary, inputs taken and track as the simulation made them
    bool matches = false;
    // {"frames":…,"height":…,"height_mm":…,"coins":…,"macarons":…,"hash":"…","matches":…,
    //  "seed":…,"build":"…","version":…}, computed values only (seed, build, version: the file's).
    std::string Json() const;
};

CheckResult CheckReplay(std::span<const uint8_t> bytes, const CheckOptions& options = {});

// The command line's check: reads the file (at most kMaxFileBytes), checks it, prints the JSON
// line on standard output (exit 0 or 3) or "comboclimb: replay FILE: reason" on standard error
// (exit 2), and returns the exit code.
int CheckReplayFile(const std::string& file, std::optional<int64_t> maxFrames);

// The run scene's preference values a replay starts from, written into the store in use.
void ApplyStartValues(const StartValues& start);

}  // namespace replay
