#pragma once
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "ui/UICamera.h"

// The base of the scenario fixtures: a clean world with the game's resources, a scene loaded
// headless, frames stepped one by one and presses of controls by name.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Get().Reset();
        engine::Input::Reset();
        ui::UICamera::LockClickEvent = false;
        engine::Resources::SetRoot(std::string(CC_SOURCE_DIR) + "/assets");
    }
    void TearDown() override {
        engine::World::Get().Reset();
        engine::Input::Reset();
    }

    // Builds the scene now and runs its first frame.
    void LoadScene(std::string_view scene) {
        ASSERT_TRUE(engine::World::Get().LoadSceneImmediate(scene));
        Step();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine::Input::BeginFrame();
            engine::World::Get().Step();
        }
    }
    // A tap of the first active, visible UI object of that name (down, then up a frame later).
    void Press(const std::string& name) {
        engine::Input::Queue({engine::InputEvent::Type::PressNamed, 0, {}, name});
        Step(3);
    }
};
