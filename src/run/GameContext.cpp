#include "run/GameContext.h"

#include "effects/scOutCameraStage.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "online/SaveData.h"
#include "run/RunInput.h"
#include "run/RunSound.h"
#include "runtime/scPrefabs.h"
#include "runtime/scSound.h"
#include "ui/Localization.h"
#include "ui/UICamera.h"

void GameContext::Reset() {
    engine::World::Get().Reset();  // objects and managers, coroutines, frame hooks, time
    engine::Input::Reset();
    engine::Random::Reset();
    ui::UICamera::LockClickEvent = false;
    ui::Localization::Reset();
    Vesk::scPrefabs::ResetProcessStateForTests();  // the prefab list may be made again
    Vesk::scSound::ResetProcessStateForTests();    // and the sound manager
    scOutCameraStage::total_stages.clear();
    SaveData::DiscardInstance();  // loaded again from the store on first use
    RunInput::Reset();
    RunSound::ClearHistory();
}
