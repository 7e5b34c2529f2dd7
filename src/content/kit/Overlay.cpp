/*
 * Finds the scene's overlay root by its Overlay component, or builds one with its own camera and
 * panel and marks it for the next search.
 */
#include "content/kit/Overlay.h"

#include "content/kit/Node.h"
#include "engine/Camera.h"
#include "engine/World.h"
#include "ui/UICamera.h"
#include "ui/UIPanel.h"
#include "ui/UIRoot.h"

namespace content::kit {

engine::GameObject* Overlay::Root() {
    for (Overlay* o : engine::World::Get().FindObjectsOfType<Overlay>(true)) {
        // A root already marked for destruction is passed over, so new content isn't attached to
        // something about to vanish.
        if (!o->gameObject().IsDestroyPending()) return &o->gameObject();
    }
    ui::UIRoot* root = ui::UIRoot::Create("Overlay UI Root");
    root->GetComponent<ui::UIPanel>()->SetDepth(kPanelDepth);
    engine::Camera* camera = root->Camera()->GetCamera();
    camera->SetDepth(kCameraDepth);
    camera->SetClearFlags(engine::CameraClear::DepthOnly);
    root->gameObject().AddComponent<Overlay>();
    UseUILayer(&root->gameObject());
    return &root->gameObject();
}

}  // namespace content::kit
