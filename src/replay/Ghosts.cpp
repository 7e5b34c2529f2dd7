/*
 * Settles which run to race. A chosen replay waits in one static slot that Race fills, TakeRace
 * empties into the beginning run and ClearRace drops. Best works apart from that slot: it ranks
 * the stored replays and returns the first that yields a track.
 */
#include "replay/Ghosts.h"

#include <algorithm>

#include "data/Util.h"
#include "engine/Log.h"
#include "replay/Replays.h"

namespace replay {

namespace {

std::optional<Ghosts::Ghost>& Chosen() {
    static std::optional<Ghosts::Ghost> race;
    return race;
}

}  // namespace

bool Ghosts::Enabled() {
    return Util::GetPrefsValueBool(kOptionKey, true);
}

void Ghosts::SetEnabled(bool on) {
    Util::SetPrefsValueBool(kOptionKey, on);
}

bool Ghosts::Race(std::span<const uint8_t> bytes, std::string name) {
    std::string reason;
    std::optional<GhostTrack> track = GhostTrack::FromBytes(bytes, reason);
    if (!track) {
        engine::LogDebug("Ghost: the run of " + name + " is not raced: " + reason);
        return false;
    }
    // Reached only after the bytes gave a track, so a refused replay leaves an earlier choice
    // standing.
    Chosen() = Ghost{std::move(*track), std::move(name)};
    return true;
}

std::optional<Ghosts::Ghost> Ghosts::TakeRace() {
    std::optional<Ghost> race = std::move(Chosen());
    // A moved-from optional still holds a value; without the reset the next run would take an
    // emptied ghost.
    Chosen().reset();
    return race;
}

void Ghosts::ClearRace() {
    Chosen().reset();
}

std::optional<Ghosts::Ghost> Ghosts::Best() {
    if (!Enabled()) return std::nullopt;
    std::vector<ReplayStore::Entry> runs = Replays::List();
    // The best first (the earliest of equals); after a new build the best of its own runs.
    std::stable_sort(runs.begin(), runs.end(), [](const auto& a, const auto& b) {
        if (a.summary.height != b.summary.height) return a.summary.height > b.summary.height;
        return a.start.startedAt < b.start.startedAt;
    });
    // Reading stops at the first usable file, so lower ranked ones stay unopened.
    for (const ReplayStore::Entry& run : runs) {
        std::string reason;
        auto bytes = ReplayStore::ReadFile(run.file, reason);
        std::optional<GhostTrack> track =
            bytes ? GhostTrack::FromBytes(*bytes, reason) : std::nullopt;
        if (track) return Ghost{std::move(*track), ""};
        engine::LogDebug("Ghost: " + run.file.filename().string() + " is not shown: " + reason);
    }
    return std::nullopt;
}

}  // namespace replay
