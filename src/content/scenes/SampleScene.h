#pragma once
#include "engine/GameObject.h"

class TestGameStarter;

// The run scene's objects, as "SampleScene" builds them; the replay viewer builds the same run.
namespace content::scenes {

struct RunSceneObjects {
    TestGameStarter* starter = nullptr;
    engine::GameObject* uiRoot = nullptr;  // the run screen's "UI Root"
};
RunSceneObjects BuildRunSceneObjects();

}  // namespace content::scenes
