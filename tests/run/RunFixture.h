#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/PreferenceStore.h"

// A minimal run world for tests: test templates under the run's resource names ("GameManager",
// "PlayerObj", "UFO", "FireBall") with plain blocks of a known layout, and the scene "RunCoreTest"
// (run screen + starter, no countdown).
struct TestBlock {
    float x, top, width;
};

class RunFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Chunk templates (bottom to top), each placed at y = 0 before the column stacks them.
    static void SetChunks(std::vector<std::vector<TestBlock>> chunks);
    // Loads "RunCoreTest": manager, player and column made, the run waiting on the saucer.
    void LoadRun(bool tutorialSeen = true);
    void Step(int frames = 1);
    // A press on one frame and its release on the next (two frames).
    void Tap();
    // Steps until pred holds (true) or maxFrames pass (false).
    bool StepUntil(const std::function<bool()>& pred, int maxFrames);

    engine::ScopedPreferenceStore store_{std::make_shared<engine::PreferenceStore>()};
};

// The chunk child i of live chunk c.
engine::GameObject* BlockAt(int chunk, int index);
