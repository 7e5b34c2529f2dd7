/*
 * Creates a stage in Awake, puts its render texture on the widget and destroys the stage along
 * with itself. ResetTexture runs in Start and once more on the first Update, and does nothing
 * while the widget, the stage or its texture is missing.
 */
#include "effects/scOutCameraLinker.h"

#include "engine/World.h"
#include "runtime/Util.h"
#include "ui/UIPanel.h"

void scOutCameraLinker::Awake() {
    scOutCameraStage* stage = scOutCameraStage::Create();
    if (!stage) return;
    Stage = engine::Ref<scOutCameraStage>(stage);
    stage->gameObject().SetName("OutCameraStage : " +
                                Vesk::Util::GetHierarchyNameUntil<ui::UIPanel>(this));
}

void scOutCameraLinker::Start() {
    ResetTexture();
}

void scOutCameraLinker::Update() {
    if (isFirst) {
        isFirst = false;
        ResetTexture();
    }
}

void scOutCameraLinker::ResetTexture() {
    ui::UITexture* texture = TargetTexture.Get();
    scOutCameraStage* stage = Stage.Get();
    if (!texture || !stage || !stage->rt) return;
    const auto& rt = stage->rt;
    texture->SetMainTexture(rt);
    // The height is fixed at 1280 and the width follows the texture's shape, cut to a whole
    // number: 720 by 1280 gives 0.5625 * 1280 = 720.
    texture->SetSize(float(int(float(rt->Width()) / float(rt->Height()) * 1280)), 1280);
    texture->transform().SetPosition({0, 0, 0});
}

void scOutCameraLinker::OnDestroy() {
    if (scOutCameraStage* stage = Stage.Get()) engine::World::Get().Destroy(&stage->gameObject());
}
