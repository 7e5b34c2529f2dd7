/*
 * Gives each effects test an empty world, cleared input and a fixed random seed, so results
 * repeat. A derived SetUp calls this one first, because the reset would drop whatever it had
 * built.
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
#include "runtime/scPrefabs.h"

// A fresh world on an in-memory preference store, stepped frame by frame.
class EffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Get().Reset();
        engine::Input::Reset();
        Vesk::scPrefabs::ResetProcessStateForTests();
        engine::Random::InitState(77);
        engine::Resources::SetRoot(std::string(CC_SOURCE_DIR) + "/assets");
    }
    void TearDown() override { engine::World::Get().Reset(); }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine::Input::BeginFrame();
            engine::World::Get().Step();
        }
    }
    // Built with the fixture object, so it is in place before SetUp and lasts until after
    // TearDown.
    engine::ScopedPreferenceStore prefs{std::make_shared<engine::PreferenceStore>()};
};
