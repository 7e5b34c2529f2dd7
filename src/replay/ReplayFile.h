#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "run/RunInput.h"

// One recorded run: the values the simulation starts from, the inputs it took by frame, a
// coarse track of the character (for the ghost) and what the run came to. The byte layout is
// in docs/replay.md.
namespace replay {

constexpr uint8_t kFormatVersion = 2;
// Files of this version on are read too (version 1: a track without the column's shift).
constexpr uint8_t kOldestFormatVersion = 1;
constexpr size_t kMaxFileBytes = 1 << 20;
// The ghost's track holds the character's place every this many frames.
constexpr int kTrackEvery = 6;

struct StartValues {
    uint64_t seed = 0;
    int character = 0;      // "InGameCharacterType": the model shown
    int statCharacter = 0;  // the run manager's character: its table row
    int moveLevel = 0;      // of character: the upgrades it bought count in the run
    int jumpLevel = 0;
    float bestScore = 0;       // "BestScore" when the run began
    bool tutorialSeen = true;  // "ShowTutorial" was present
    bool senior = false;       // "IsSenior" was present
    int64_t startedAt = 0;     // wall clock, seconds since 1970 UTC: for the history only
    bool operator==(const StartValues&) const = default;
};

// Centimetres: x and y of the character on its own screen, its height climbed, and how far its
// column had moved down (MGameManager::ColumnShift; 0 in a version 1 file), so y + shift is
// where it was on its column.
struct TrackSample {
    int32_t x = 0, y = 0, height = 0, shift = 0;
    bool operator==(const TrackSample&) const = default;
};

struct Summary {
    int64_t frames = 0;  // run frames, the last one included
    float height = 0;    // the run's height in metres (the highest shown)
    int32_t coins = 0;
    int32_t macarons = 0;
    uint64_t hash = 0;  // the simulation's state when the run ended (StateHash)
    RunInput::End end = RunInput::End::GameOver;
    bool operator==(const Summary&) const = default;
};

struct Replay {
    uint8_t version = kFormatVersion;
    std::string build;
    StartValues start;
    std::vector<RunInput::Event> events;
    std::vector<TrackSample> track;
    Summary summary;
};

std::vector<uint8_t> Encode(const Replay& replay);
// Null with a one-line reason for anything that is not a whole, well-formed replay of a format
// version this build reads (any build: the caller compares Replay::build). Encode writes the
// replay's own version.
std::optional<Replay> Decode(std::span<const uint8_t> bytes, std::string& error);

// "1234.50": the height as the game shows it, without the unit.
std::string HeightNumber(float metres);
std::string HashText(uint64_t hash);

}  // namespace replay
