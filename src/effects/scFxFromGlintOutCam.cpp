#include "effects/scFxFromGlintOutCam.h"

#include "data/LoginCache.h"
#include "effects/scEffectPanelFront.h"
#include "effects/scEffectPanelFrontOfUI.h"
#include "engine/particles/ParticleSystem.h"
#include "runtime/scObjectPool.h"

scFxFromGlintOutCam* scFxFromGlintOutCam::InitOnlyFirstTime(std::string_view templatePath) {
    MyOnlyPrefab = std::string(templatePath);
    // "UIPrefab/Fx_EdgeGlint" names the object "Fx : Fx_EdgeGlint"; a path without a slash is used
    // whole.
    const size_t slash = templatePath.rfind('/');
    gameObject().SetName("Fx : " + std::string(slash == std::string_view::npos
                                                   ? templatePath
                                                   : templatePath.substr(slash + 1)));
    return this;
}

scOutCameraController* scFxFromGlintOutCam::GetMyContoller() const {
    return GetComponent<scOutCameraController>();
}

void scFxFromGlintOutCam::Reset() {
    engine::GameObject* copy = CurrentPlayingObject.Get();
    if (!copy) return;
    if (auto* particles = copy->GetComponent<engine::ParticleSystem>()) {
        particles->Restart(true);
        particles->Play(true);
    }
}

void scFxFromGlintOutCam::Start() {
    scOutCameraController* controller = GetMyContoller();
    if (LoginCache::Instance().EffectOff() || !controller || controller->IsLinked()) return;
    scOutCameraLinker* linker = PanelLinker();
    scOutCameraStage* stage = linker ? linker->Stage.Get() : nullptr;
    if (!stage || MyOnlyPrefab.empty()) {
        // The panels must exist: no fallback. A pooled effect object goes back rather than
        // piling up.
        Vesk::scObjectPool::Instance()->DestroyPooled(&gameObject());
        return;
    }
    Vesk::scObjectPool* pool = Vesk::scObjectPool::Instance();
    engine::GameObject* copy = pool->CreatedPooled(MyOnlyPrefab);
    if (!copy) return;
    controller->LinkWith(copy, linker);
    if (ShowsBackPanel()) {
        if (engine::SpriteRenderer* back = stage->BlackBackpanel.Get()) {
            if (!back->gameObject().ActiveSelf()) back->gameObject().SetActive(true);
        }
    }
    CurrentPlayingObject = controller->MyOutCameraObject;
    showing_ = static_cast<bool>(CurrentPlayingObject);
}

void scFxFromGlintOutCam::Update() {
    // The copy went away (it finished and went back to the pool, it or its stage was destroyed
    // outright, or the controller went): so does this effect object. A destroyed copy reads as
    // null, so whether one was shown is kept apart from the handle.
    if (!showing_) return;
    scOutCameraController* controller = GetMyContoller();
    if (controller && CurrentPlayingObject && controller->IsLinked()) return;
    showing_ = false;
    CurrentPlayingObject.Reset();
    Vesk::scObjectPool::Instance()->DestroyPooled(&gameObject());
}

namespace {
// Works for both panel classes because they name their linkers alike. A missing panel gives null,
// which Start handles like a missing stage.
template <class Panel>
scOutCameraLinker* Additive() {
    Panel* p = Panel::Instance();
    return p ? p->OutCamAdditive.Get() : nullptr;
}
// The same lookup for the plainly blended layer.
template <class Panel>
scOutCameraLinker* Normal() {
    Panel* p = Panel::Instance();
    return p ? p->OutCamNormal.Get() : nullptr;
}
}  // namespace

scOutCameraLinker* scFxFromGlintOutCam_Additive::PanelLinker() const {
    return Additive<scEffectPanelFront>();
}
scOutCameraLinker* scFxFromGlintOutCam_Additive_FrontOfUI::PanelLinker() const {
    return Additive<scEffectPanelFrontOfUI>();
}
scOutCameraLinker* scFxFromGlintOutCam_Normal::PanelLinker() const {
    return Normal<scEffectPanelFront>();
}
scOutCameraLinker* scFxFromGlintOutCam_Normal_FrontOfUI::PanelLinker() const {
    return Normal<scEffectPanelFrontOfUI>();
}
