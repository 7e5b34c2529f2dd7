#include "RunSession.h"

#include <cstdlib>
#include <string>

#include "data/DataManager.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "ui/UICamera.h"

RunSession::RunSession(uint64_t seed, content::autoplay::AutoplayDriver::Style style,
                       bool seenTutorial)
    : prefs_(std::make_shared<engine::PreferenceStore>()),
      driver_(uint32_t(seed * 2654435761u + 1), style) {
    engine::SetLogToStderr(false);
    // CC_ASSETS_DIR points a tuning sweep at a copy of the assets with other tables.
    const char* assets = std::getenv("CC_ASSETS_DIR");
    engine::Resources::SetRoot(assets ? std::string(assets)
                                      : std::string(CC_SOURCE_DIR) + "/assets");
    engine::World::Get().Reset();
    engine::Input::Reset();
    // The autoplay driver presses the run's buttons by name.
    engine::Input::SetPressResolver(&ui::UICamera::ScreenCenterOf);
    engine::Random::InitState(seed);
    if (seenTutorial) prefs_.Store().SetInt("ShowTutorial", 1);
    // CC_UPGRADE_LEVEL plays every character with both upgrade levels at that value.
    if (const char* level = std::getenv("CC_UPGRADE_LEVEL")) {
        for (int t = 0; t < kCharacterCount; ++t) {
            for (auto stat : {EPlayerState::MoveSpeed, EPlayerState::JumpUpSpeed})
                prefs_.Store().SetInt(DataManager::StateKey(stat, ELobyCharacterType(t)),
                                      std::atoi(level));
        }
    }
    engine::World::Get().LoadSceneImmediate("SampleScene");
}

RunSession::~RunSession() {
    engine::World::Get().Reset();
    engine::Input::Reset();
    engine::Input::SetPressResolver(nullptr);
}

// The driver goes before BeginFrame, so input it queues is already waiting when the frame starts.
void RunSession::Step() {
    driver_.Tick(frame_);
    engine::Input::BeginFrame();
    engine::World::Get().Step();
    ++frame_;
}
