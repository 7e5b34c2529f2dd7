#pragma once
// The run scene played by the autoplay driver with every run recorded.
#include <algorithm>
#include <functional>
#include <vector>

#include "content/autoplay/AutoplayDriver.h"
#include "replay/ReplayRecorder.h"
#include "run/RunInput.h"
#include "scenarios/RunSceneFixture.h"

class ReplayScene : public RunScene {
protected:
    void SetUp() override {
        RunScene::SetUp();
        RunInput::SetObserver(&recorder);
    }
    void TearDown() override {
        RunInput::SetObserver(nullptr);
        RunScene::TearDown();
    }

    // Plays the run scene with the autoplay driver until that many runs have ended; before
    // each frame, extra may queue input of its own instead (true: the driver sits it out).
    void Play(size_t runs, content::autoplay::AutoplayDriver::Style style, int maxFrames,
              const std::function<bool(int frame)>& extra = {}) {
        content::autoplay::AutoplayDriver driver(seed, style);
        Load();
        for (int f = 0; f < maxFrames && finished.size() < runs; ++f) {
            if (!extra || !extra(f)) driver.Tick(f);
            Step();
        }
        ASSERT_EQ(finished.size(), runs) << "the runs did not end in " << maxFrames << " frames";
    }

    static bool Has(const replay::Replay& r, RunInput::Command c) {
        return std::any_of(r.events.begin(), r.events.end(),
                           [c](const RunInput::Event& e) { return e.command == c; });
    }

    uint32_t seed = 7;  // the driver's
    std::vector<replay::Replay> finished;
    replay::ReplayRecorder recorder{[this](const replay::Replay& r) { finished.push_back(r); }};
};
