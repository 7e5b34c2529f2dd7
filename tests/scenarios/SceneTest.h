#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Input.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "run/GameContext.h"
#include "ui/UICamera.h"

// The base of the scenario fixtures: a clean world with the game's resources, a scene loaded
// headless, frames stepped one by one and presses of controls by name.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameContext::Reset();  // every test starts as a new process would
        engine::Input::SetPressResolver(&ui::UICamera::ScreenCenterOf);
        engine::Resources::SetRoot(std::string(CC_SOURCE_DIR) + "/assets");
        restarted_.reset();
    }
    void TearDown() override {
        GameContext::Reset();
        engine::Input::SetPressResolver(nullptr);
        restarted_.reset();
    }

    // The process killed right after the last frame and started again on the scene: the new
    // store holds only what that frame committed (the engine commits at the end of every
    // frame), and nothing the killed process would have done on its way out (destructors,
    // OnDestroy) reaches it. From here on engine::PlayerPrefs::Store() is the new store.
    void KillAndRestart(std::string_view scene) {
        auto survivor = std::make_shared<engine::PreferenceStore>();
        for (const auto& [key, value] : engine::PlayerPrefs::Store().All())
            survivor->Set(key, value);
        GameContext::Reset();  // its writes go to the old store, as a kill loses them
        restarted_.reset();
        restarted_.emplace(std::move(survivor));
        LoadScene(scene);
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

private:
    std::optional<engine::ScopedPreferenceStore> restarted_;
};
