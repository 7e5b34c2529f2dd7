#include "effects/UIAttachBone.h"

#include "engine/Camera.h"
#include "engine/World.h"
#include "ui/UICamera.h"
#include "ui/UIPanel.h"
#include "ui/UIRoot.h"

void UIAttachBone::Start() {
    // Under the scene's UI root, so the UI camera draws it at the UI's scale; it goes with the
    // scene (or with this bone, whichever goes first).
    ui::UIRoot* root = ui::UIRoot::Find();
    engine::GameObject* copy =
        engine::World::Get().Instantiate(AttachedUIObj, root ? &root->gameObject() : nullptr);
    if (!copy) return;
    copy->SetLayerRecursively(ui::kUILayer);
    copy->SetActive(false);
    AttachedUIObjInstance = engine::Ref<engine::GameObject>(copy);
}

void UIAttachBone::OnDestroy() {
    if (engine::GameObject* copy = AttachedUIObjInstance.Get()) engine::World::Get().Destroy(copy);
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
