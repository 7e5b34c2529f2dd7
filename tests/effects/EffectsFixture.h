/*
 * Gives effect tests a repeatable start: the game context is reset around each test, the random
 * state is fixed, and time moves only through Frames.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Input.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "run/GameContext.h"

// A fresh world on an in-memory preference store, stepped frame by frame.
class EffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameContext::Reset();
        engine::Random::InitState(77);
        engine::Resources::SetRoot(std::string(CC_SOURCE_DIR) + "/assets");
    }
    void TearDown() override { GameContext::Reset(); }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine::Input::BeginFrame();
            engine::World::Get().Step();
        }
    }
    // As a member it is in place before SetUp and outlives TearDown, so both resets run on this
    // store.
    engine::ScopedPreferenceStore prefs{std::make_shared<engine::PreferenceStore>()};
};
