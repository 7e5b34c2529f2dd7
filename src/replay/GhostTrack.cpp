/*
 * Turns a decoded replay into a track that can be asked for the character's place at a frame.
 * FromBytes decodes and hands over to FromReplay, which refuses unusable replays, copies the
 * samples and works out a facing for each. At then blends the two samples around a frame,
 * converting centimetres to metres.
 */
#include "replay/GhostTrack.h"

#include <algorithm>

#include "replay/BuildId.h"

namespace replay {

namespace {

float Metres(int32_t centimetres) {
    return float(centimetres) / 100.0f;
}

// Both ends become floats before subtracting, so the integers cannot overflow: 100 and 300 at t
// 0.25 give 1.5.
float Between(int32_t a, int32_t b, float t) {
    return Metres(a) + (Metres(b) - Metres(a)) * t;
}

}  // namespace

std::optional<GhostTrack> GhostTrack::FromReplay(const Replay& replay, std::string& reason) {
    if (replay.build != BuildId()) {
        reason = "recorded by build " + replay.build + ", this is build " + BuildId();
        return std::nullopt;
    }
    if (replay.version < 2) {
        reason = "format version " + std::to_string(replay.version) + " keeps no column shift";
        return std::nullopt;
    }
    if (replay.track.empty()) {
        reason = "the replay has no track";
        return std::nullopt;
    }
    GhostTrack t;
    t.samples_ = replay.track;
    t.frames_ = replay.summary.frames;
    t.character_ = replay.start.character;
    t.finalHeight_ = replay.summary.height;
    // The walk turns only at the walls: the last sample that moved sideways says the facing.
    t.facingRight_.resize(t.samples_.size(), false);
    for (size_t k = 1; k < t.samples_.size(); ++k) {
        int32_t dx = t.samples_[k].x - t.samples_[k - 1].x;
        // Standing still inherits the previous facing: x of 0, 50, 50, 20 gives left, right,
        // right, left, sample 0 being left by default.
        t.facingRight_[k] = dx == 0 ? t.facingRight_[k - 1] : dx > 0;
    }
    return t;
}

std::optional<GhostTrack> GhostTrack::FromBytes(std::span<const uint8_t> bytes,
                                                std::string& reason) {
    std::optional<Replay> r = Decode(bytes, reason);
    if (!r) return std::nullopt;
    return FromReplay(*r, reason);
}

std::optional<GhostPlace> GhostTrack::At(int64_t frame) const {
    // The empty test also keeps size() - 1 below from wrapping around.
    if (frame < 0 || frame >= frames_ || samples_.empty()) return std::nullopt;
    const size_t last = samples_.size() - 1;
    // If kTrackEvery were 10, frame 25 would give i 2, j 3 and t 0.5.
    const size_t i = std::min(size_t(frame / kTrackEvery), last);
    const size_t j = std::min(i + 1, last);
    // Past the last sample the character holds its place until the run's last frame.
    const float t = i == j ? 0.0f : float(frame - int64_t(i) * kTrackEvery) / float(kTrackEvery);
    const TrackSample& a = samples_[i];
    const TrackSample& b = samples_[j];
    GhostPlace p;
    p.x = Between(a.x, b.x, t);
    p.y = Between(a.y, b.y, t);
    p.height = Between(a.height, b.height, t);
    p.shift = Between(a.shift, b.shift, t);
    p.rising = b.height > a.height;
    // Sample j's facing was set by the move from i to j, the stretch being drawn.
    p.facingRight = facingRight_[j];
    return p;
}

}  // namespace replay
