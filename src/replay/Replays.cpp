/*
 * Holds the process-wide recorder and what it has finished, and passes questions about stored runs
 * on to a ReplayStore made for each call. The recorder's callback feeds both sides: the folder, if
 * there is one, and the first and last run in memory.
 */
#include "replay/Replays.h"

#include <memory>

#include "replay/ReplayRecorder.h"
#include "run/RunInput.h"

namespace replay {

namespace {

struct Service {
    std::unique_ptr<ReplayRecorder> recorder;
    std::filesystem::path folder;
    std::optional<Replays::Finished> first, last;
};

Service& S() {
    static Service service;
    return service;
}

}  // namespace

// Uninstalling first means that a second Install also forgets the runs finished so far.
void Replays::Install(const std::filesystem::path& runsFolder) {
    Uninstall();
    Service& s = S();
    s.folder = runsFolder;
    s.recorder = std::make_unique<ReplayRecorder>([](const Replay& r) {
        Service& s = S();
        Finished f{Encode(r), r};
        // The result is not used: a run that could not be written is still available from memory.
        if (!s.folder.empty()) ReplayStore(s.folder).Keep(r);
        if (!s.first) s.first = f;
        s.last = std::move(f);
    });
    RunInput::SetObserver(s.recorder.get());
}

void Replays::Uninstall() {
    Service& s = S();
    // Another observer may have taken the recorder's place, and that one is left alone. The
    // recorder has to be detached before the next line destroys it, or the run input would keep a
    // dangling pointer.
    if (s.recorder && RunInput::GetObserver() == s.recorder.get()) RunInput::SetObserver(nullptr);
    s = Service{};
}

bool Replays::Installed() {
    return S().recorder != nullptr;
}

void Replays::SetNextRunSeed(uint64_t seed) {
    RunInput::SetNextRunSeed(seed);
}

std::optional<Replays::Finished> Replays::LastFinished() {
    return S().last;
}

std::optional<Replays::Finished> Replays::FirstFinished() {
    return S().first;
}

std::vector<ReplayStore::Entry> Replays::List(int* skipped) {
    // With no folder there is nothing stored, and skipped is still set for the caller.
    if (S().folder.empty()) {
        if (skipped) *skipped = 0;
        return {};
    }
    return ReplayStore(S().folder).List(skipped);
}

std::optional<ReplayStore::Entry> Replays::Best() {
    if (S().folder.empty()) return std::nullopt;
    return ReplayStore(S().folder).Best();
}

const std::filesystem::path& Replays::RunsFolder() {
    return S().folder;
}

}  // namespace replay
