// "SampleScene": the run. The column, the character and the saucer come from their templates
// (made by the starter through the run manager); the scene holds the camera, the background,
// the side walls, the run screen with its countdown, the ghost, and the starter.
#include "content/scenes/SampleScene.h"

#include "content/ContentRegistry.h"
#include "content/art/ItemArt.h"
#include "content/run/RunArt.h"
#include "content/run/RunLayout.h"
#include "content/runscreen/RunGhost.h"
#include "content/runscreen/RunScreen.h"
#include "content/runscreen/WatchReplay.h"
#include "engine/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "run/MGameManager.h"
#include "run/Player.h"
#include "run/RunScreenNames.h"
#include "run/TestGameStarter.h"
#include "run/UIManager.h"
#include "runtime/scCameraShaker.h"
#include "ui/UIPanel.h"

namespace {

using engine::GameObject;

GameObject* BuildRunCamera() {
    // The camera rests at local zero of its rig: a shake moves it and puts it back there.
    auto* rig = GameObject::Create("CameraRig");
    rig->transform().SetPosition({0, content::run::kRunCameraCenterY, -10});
    auto* object = GameObject::Create("Main Camera", rig);
    object->SetTag("MainCamera");
    auto* shaker = rig->AddComponent<Vesk::scCameraShaker>();
    shaker->target_pivot.emplace_back(&object->transform());
    auto* camera = object->AddComponent<engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(content::run::kRunCameraOrthoSize);
    camera->SetCullingMask(~(1u << ui::kUILayer));
    camera->SetBackgroundColor(engine::Color::Hex(0x9ED8FF));
    camera->SetDepth(0);
    return object;
}

void BuildWalls() {
    // Drawn only: the walls are where the walk turns (the run manager's limits), not colliders.
    auto wall =
        content::kit::CachedTexture("run/wall", [] { return content::art::DrawWall(40, 1100); });
    for (float side : {-1.0f, 1.0f}) {
        auto* object = GameObject::Create(side < 0 ? "Wall_Left" : "Wall_Right");
        object->transform().SetPosition(
            {side * (MGameManager::fBlockRightPosX + 0.2f), content::run::kRunCameraCenterY, -1});
        auto* sprite = object->AddComponent<engine::SpriteRenderer>();
        sprite->SetSize({0.4f, content::run::kRunCameraOrthoSize * 2});
        sprite->SetTexture(wall);
        sprite->SetSortingOrder(20);
        if (side > 0) sprite->SetFlipX(true);
    }
}

void BuildSampleScene() {
    content::scenes::RunSceneObjects run = content::scenes::BuildRunSceneObjects();
    // Back from watching the run that just ended: its result again, not a new run.
    content::runscreen::ShowResultOnReturn(*run.starter);
}

const content::SceneRegistration kScene(std::string(run_screen_names::kScene), &BuildSampleScene);

}  // namespace

content::scenes::RunSceneObjects content::scenes::BuildRunSceneObjects() {
    GameObject* camera = BuildRunCamera();
    content::run::BuildRunBackground(nullptr);
    BuildWalls();

    UIManager* screen = nullptr;
    GameObject* ui = content::runscreen::BuildRunScreen(screen);
    screen->GameCamera = engine::Ref<GameObject>(camera);
    GameObject* countdown = content::runscreen::CountdownContainer(ui);
    content::runscreen::BuildRunGhost(ui);
    ui->SetLayerRecursively(ui::kUILayer);

    auto* starter = GameObject::Create("GameStarter")->AddComponent<TestGameStarter>();
    starter->ReadyGo = engine::Ref<GameObject>(countdown);
    return {starter, ui};
}
