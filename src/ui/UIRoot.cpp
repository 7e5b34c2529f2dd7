/*
 * Builds the object tree a UI hangs from (a scaled root with a panel, plus a child camera) and
 * converts its reference corners to world space. Create sets all of it up in code, while Awake
 * applies the same scale and a default layer, so a UIRoot added in another way gets those too. The
 * corner methods go through the root's transform and so follow its position and its parents.
 */
#include "ui/UIRoot.h"

#include "engine/Camera.h"
#include "engine/World.h"
#include "ui/UICamera.h"
#include "ui/UIPanel.h"

namespace ui {

UIRoot* UIRoot::Create(std::string_view name, engine::GameObject* parent) {
    engine::GameObject* root = engine::GameObject::Create(name, parent);
    root->SetLayer(kUILayer);
    auto* uiRoot = root->AddComponent<UIRoot>();
    root->transform().SetLocalScale({kPixelSize, kPixelSize, kPixelSize});
    root->AddComponent<UIPanel>();

    engine::GameObject* camObject = engine::GameObject::Create("Camera", root);
    camObject->SetLayer(kUILayer);
    // Behind the UI plane, looking along +z; its local units are reference pixels too.
    camObject->transform().SetLocalPosition({0, 0, -100});
    auto* cam = camObject->AddComponent<engine::Camera>();
    cam->SetOrthographic(true);
    cam->SetOrthographicSize(1.0f);
    // One bit per layer: the bit has to match the layer given to the root, or the camera would
    // skip it.
    cam->SetCullingMask(1u << kUILayer);
    cam->SetClearFlags(engine::CameraClear::DepthOnly);
    cam->SetDepth(100);  // the UI draws last
    camObject->AddComponent<UICamera>();
    return uiRoot;
}

UIRoot* UIRoot::Find() {
    for (UIRoot* r : engine::World::Get().FindObjectsOfType<UIRoot>()) {
        if (r->IsActiveAndEnabled()) return r;
    }
    return nullptr;
}

void UIRoot::Awake() {
    transform().SetLocalScale({kPixelSize, kPixelSize, kPixelSize});
    // Layer 0 counts as not set; a layer chosen earlier is kept.
    if (gameObject().Layer() == 0) gameObject().SetLayer(kUILayer);
}

// For an unrotated root at the world origin, (-360, 640) times 2/1280 gives (-0.5625, 1).
engine::Vector3 UIRoot::LeftUpWorld() const {
    return transform().TransformPoint(LeftUpLocal());
}
engine::Vector3 UIRoot::RightBottomWorld() const {
    return transform().TransformPoint(RightBottomLocal());
}

UICamera* UIRoot::Camera() const {
    return gameObject().GetComponentInChildren<UICamera>();
}

}  // namespace ui
