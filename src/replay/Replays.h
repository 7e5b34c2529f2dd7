#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "replay/ReplayFile.h"
#include "replay/ReplayStore.h"

namespace replay {

// The game's recording of its runs: every run is recorded while installed, and each finished
// run is kept in the runs folder. What the rest of the game asks about replays goes here.
class Replays {
public:
    // Records from now on; finished runs go to runsFolder (<data>/runs), or nowhere when empty.
    static void Install(const std::filesystem::path& runsFolder);
    static void Uninstall();
    static bool Installed();

    // The next run that begins takes this seed (a ticket's, a daily challenge's).
    static void SetNextRunSeed(uint64_t seed);

    struct Finished {
        std::vector<uint8_t> bytes;  // the replay file
        Replay replay;
    };
    // The latest run that finished in this process, and the first one.
    static std::optional<Finished> LastFinished();
    static std::optional<Finished> FirstFinished();

    // The stored runs, newest first (skipped: files that could not be read).
    static std::vector<ReplayStore::Entry> List(int* skipped = nullptr);
    static std::optional<ReplayStore::Entry> Best();
    static const std::filesystem::path& RunsFolder();
};

}  // namespace replay
