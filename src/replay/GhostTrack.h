#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "replay/ReplayFile.h"

namespace replay {

// Where a recorded run's character was at a run frame, from the replay's coarse track (a
// sample every kTrackEvery frames, straight lines between them). What the ghost is drawn from.
struct GhostPlace {
    float x = 0, y = 0;  // on its own screen, in world units
    float height = 0;    // the height it had climbed, in metres
    float shift = 0;     // how far its column had moved down (MGameManager::ColumnShift)
    bool facingRight = false;
    bool rising = false;  // climbing between the samples around this frame (a jump, a fever)
};

class GhostTrack {
public:
    // Null, with a reason, for a replay that cannot be raced: another build's (its track may
    // not be what this build would have done), one of format version 1 (its track lacks the
    // column's shift) or one without a track.
    static std::optional<GhostTrack> FromReplay(const Replay& replay, std::string& reason);
    // The same from a replay file's bytes (damaged bytes: null, with the decoder's reason).
    static std::optional<GhostTrack> FromBytes(std::span<const uint8_t> bytes, std::string& reason);

    // Null once the recorded run is over (and before its frame 0).
    std::optional<GhostPlace> At(int64_t frame) const;

    int Character() const { return character_; }
    int64_t Frames() const { return frames_; }
    float FinalHeight() const { return finalHeight_; }

private:
    std::vector<TrackSample> samples_;
    std::vector<bool> facingRight_;  // per sample
    int64_t frames_ = 0;
    int character_ = 0;
    float finalHeight_ = 0;
};

}  // namespace replay
