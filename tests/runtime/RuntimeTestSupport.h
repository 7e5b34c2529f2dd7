#pragma once
#include <gtest/gtest.h>

#include "engine/Time.h"
#include "engine/World.h"

// Every runtime test starts from an empty world at frame 0.
class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Get().Reset();
        engine::Time::SetTimeScale(1);
    }
    void TearDown() override {
        engine::World::Get().Reset();
        engine::Time::SetTimeScale(1);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::World::Get().Step();
    }
};
