// Replays (the stored runs of <data>/runs, a board's submissions, --replay): parsed, written
// again, and the short ones played through the run scene, whatever their inputs say.
#include <string>

#include "FuzzSupport.h"
#include "replay/ReplayCheck.h"
#include "replay/ReplayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto replay = replay::Decode({data, size}, error);
    if (!replay) {
        // A refused file says why, on one line.
        CC_FUZZ_CHECK(!error.empty() && error.find('\n') == std::string::npos);
        return 0;
    }
    // What was read is written back to the same replay.
    std::string again;
    auto back = replay::Decode(replay::Encode(*replay), again);
    CC_FUZZ_CHECK(back);
    CC_FUZZ_CHECK(back->build == replay->build && back->start == replay->start);
    CC_FUZZ_CHECK(back->events == replay->events && back->track == replay->track);
    CC_FUZZ_CHECK(back->summary == replay->summary);
    // Short runs are played: any inputs at any frames end in a verdict, never in a crash.
    if (replay->summary.frames <= 400) {
        auto result = replay::CheckReplay(
            {data, size}, {.maxFrames = std::nullopt, .anyBuild = true, .effects = false});
        CC_FUZZ_CHECK(result.exitCode == 0 || result.exitCode == 3);
        CC_FUZZ_CHECK(result.matches == (result.exitCode == 0));
    }
    return 0;
}
