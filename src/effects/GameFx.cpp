/*
 * Turns moments of play into pooled effect objects and camera shakes. Object effects go through
 * Show, which checks the saved setting and the parent; shakes bypass it, so methods that shake
 * test Off themselves.
 */
#include "effects/GameFx.h"

#include <string>

#include "data/LoginCache.h"
#include "effects/scEffectPanelFront.h"
#include "effects/scOutCameraStage.h"
#include "engine/Camera.h"
#include "runtime/scCameraShaker.h"
#include "runtime/scObjectPool.h"
#include "ui/UICamera.h"

bool GameFx::Off() {
    return LoginCache::Instance().EffectOff();
}

engine::GameObject* GameFx::Show(std::string_view uiTemplate, engine::GameObject* parent,
                                 engine::Vector3 local) {
    if (Off() || !parent) return nullptr;
    engine::GameObject* fx = Vesk::scObjectPool::Instance()->CreatedPooled(parent, uiTemplate);
    if (fx) {
        // The copy takes its parent's layer, so cameras that draw the parent draw the effect too.
        fx->SetLayerRecursively(parent->Layer());
        fx->transform().SetLocalPosition(local);
    }
    return fx;
}

void GameFx::SetEffectsOff(bool off) {
    // Stored before the clearing below, so Show already refuses new effects while the old ones are
    // removed.
    LoginCache::Instance().SetEffectOff(off);
    if (!off) return;
    for (const auto& stage : scOutCameraStage::total_stages) {
        if (stage) stage->ClearAll();
    }
    if (auto* shaker = Vesk::scCameraShaker::Instance()) shaker->Stop();
}

void GameFx::EdgeJump(engine::GameObject* comboLabel) {
    Show(kEdgeGlint, comboLabel);
}

void GameFx::FeverStart(engine::GameObject* feverShout) {
    if (Off()) return;
    Show(kFeverBurst, feverShout);
    if (auto* shaker = Vesk::scCameraShaker::Instance()) shaker->ShakeVertical(0.08f, 0.45f, 0.15f);
}

void GameFx::Picked(Pickup kind, engine::Vector3 world) {
    if (Off()) return;
    scEffectPanelFront* panel = scEffectPanelFront::Instance();
    engine::Camera* scene = engine::Camera::Main();
    engine::Camera* ui = ui::UICamera::MainCamera();
    if (!panel || !scene || !ui) return;
    // The item's screen position, as a point of the UI.
    const engine::Vector3 v = scene->WorldToViewportPoint(world);
    // The viewport point is the common ground between the two cameras: an item at (0.5, 0.5) in
    // the scene's view lands at the centre of the UI's view.
    engine::Vector3 at = ui->ViewportToWorldPoint({v.x, v.y, 0});
    engine::GameObject* fx =
        Show(kind == Pickup::Coin ? kCoinSparkle : kMacaronSparkle, &panel->gameObject());
    if (!fx) return;
    // Only x and y come from the conversion; the depth Show gave the sparkle under the panel is
    // kept.
    at.z = fx->transform().Position().z;
    fx->transform().SetPosition(at);
}

void GameFx::BlockDrop() {
    if (Off()) return;
    if (auto* shaker = Vesk::scCameraShaker::Instance()) shaker->ShakeVertical(0.035f, 0.2f, 0.1f);
}
