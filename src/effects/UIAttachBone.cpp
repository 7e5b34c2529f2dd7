#include "effects/UIAttachBone.h"

#include "engine/Camera.h"
#include "engine/World.h"
#include "ui/UICamera.h"

void UIAttachBone::Start() {
    engine::GameObject* copy = engine::World::Get().Instantiate(AttachedUIObj);
    if (!copy) return;
    engine::World::Get().DontDestroyOnLoad(*copy);
    copy->SetActive(false);
    AttachedUIObjInstance = engine::Ref<engine::GameObject>(copy);
}

void UIAttachBone::ActiveAttachedUI(bool bSet) {
    engine::GameObject* copy = AttachedUIObjInstance.Get();
    if (!copy) return;
    copy->SetActive(bSet);
    if (bSet) Place();
}

void UIAttachBone::Update() {
    engine::GameObject* copy = AttachedUIObjInstance.Get();
    if (copy && copy->ActiveSelf()) Place();
}

void UIAttachBone::Place() {
    engine::GameObject* copy = AttachedUIObjInstance.Get();
    engine::Camera* scene = engine::Camera::Main();
    engine::Camera* ui = ui::UICamera::MainCamera();
    if (!copy || !scene || !ui) return;
    engine::Vector3 viewport = scene->WorldToViewportPoint(transform().Position());
    copy->transform().SetPosition(ui->ViewportToWorldPoint(viewport));
}
