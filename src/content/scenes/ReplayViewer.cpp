// "ReplayViewer": a recorded run watched in the run scene itself, driven by the replay's inputs,
// with the viewer's controls over the run screen. The viewer object comes first: it gets the
// playback and its own preference store ready before any of the run's objects is made.
#include "replay/ReplayViewer.h"
#include "content/ContentRegistry.h"
#include "content/kit/Notice.h"
#include "content/replay/ViewerScreen.h"
#include "content/scenes/SampleScene.h"
#include "engine/World.h"

namespace {

using engine::GameObject;

void BuildReplayViewer() {
    auto* viewer = GameObject::Create("ReplayViewer")->AddComponent<replay::ReplayViewer>();
    if (!viewer->Prepare()) {
        content::kit::Notice::ShowTerms("Replay_CannotWatch", "Replay_Nothing");
        engine::World::Get().LoadScene("Loby");
        return;
    }
    content::scenes::RunSceneObjects run = content::scenes::BuildRunSceneObjects();
    content::replay::BuildViewerScreen(*viewer, run.uiRoot);
}

const content::SceneRegistration kScene(replay::ReplayViewer::kScene, &BuildReplayViewer);

}  // namespace
