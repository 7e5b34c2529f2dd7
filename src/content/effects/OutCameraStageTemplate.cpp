// "OutCameraStage": an out-of-camera effect stage. A perspective camera with a 60 degree
// vertical view at the origin of "Content" looks along +z; the back panel marks the far limit.
#include "content/ContentRegistry.h"
#include "effects/UIGammaCorrection.h"
#include "effects/scOutCameraStage.h"
#include "engine/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using engine::GameObject;
using engine::Ref;

constexpr float kFarLimit = 100;  // local z of the back panel
// A little lift of the glows' soft edges (the stage image is added over the UI).
constexpr float kStageGamma = 1.35f;

void BuildOutCameraStage(GameObject& root) {
    root.SetLayer(scOutCameraStage::kLayer);
    GameObject* content = GameObject::Create("Content", &root);
    GameObject* camObject = GameObject::Create("Camera", &root);
    auto* camera = camObject->AddComponent<engine::Camera>();
    camera->SetOrthographic(false);
    camera->SetFieldOfView(60);
    camera->SetNearClipPlane(0.3f);
    camera->SetFarClipPlane(kFarLimit + 10);
    camera->SetCullingMask(1u << scOutCameraStage::kLayer);
    camera->SetClearFlags(engine::CameraClear::SolidColor);
    camera->SetBackgroundColor(engine::Color(0, 0, 0, 0));
    camera->SetEnabled(false);  // until it tracks an effect
    auto* gamma = camObject->AddComponent<UIGammaCorrection>();
    auto shader = std::make_shared<UIGammaShader>();
    shader->Gamma = kStageGamma;
    gamma->gammaCorrectionShader = shader;

    // The additive layer adds the stage's light as stored, so the panel needs no paint: it
    // stays a see-through far limit instead of a full-screen black fill every frame.
    GameObject* back = GameObject::Create("BlackBackpanel", content);
    back->transform().SetLocalPosition({0, 0, kFarLimit});
    auto* panel = back->AddComponent<engine::SpriteRenderer>();
    panel->SetSize({kFarLimit * 1.2f, kFarLimit * 1.2f * 16 / 9});
    panel->SetColor(engine::Color(0, 0, 0, 0));
    back->SetActive(false);

    auto* stage = root.AddComponent<scOutCameraStage>();
    stage->Content = Ref<GameObject>(content);
    stage->cam = Ref<engine::Camera>(camera);
    stage->BlackBackpanel = Ref<engine::SpriteRenderer>(panel);
    root.SetLayerRecursively(scOutCameraStage::kLayer);
}

const content::TemplateRegistration kStage("OutCameraStage", &BuildOutCameraStage);

}  // namespace
