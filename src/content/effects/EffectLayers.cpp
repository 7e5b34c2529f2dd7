/*
 * Sets up the objects that show effects within the UI. AddUIRoot marks two screen corners and adds
 * the effect initializer, while AddEffectPanels adds one panel behind and two in front. Each front
 * panel owns a pair of textures, one for normal and one for additive effects, joined to it through
 * linkers.
 */
#include "content/effects/EffectLayers.h"

#include "effects/VeskInitializer.h"
#include "effects/scEffectPanelBack.h"
#include "effects/scEffectPanelFront.h"
#include "effects/scEffectPanelFrontOfUI.h"
#include "effects/scOutCameraLinker.h"
#include "effects/scUIRoot.h"
#include "ui/UIPanel.h"
#include "ui/UITexture.h"

namespace content::effects {

namespace {

using engine::GameObject;
using engine::Ref;

// Far above every widget of the panel it shows in.
constexpr int kLayerWidgetDepth = 1000;
// The panel above the whole UI.
constexpr int kFrontOfUIPanelDepth = 1000;

// The texture and its linker sit on the same new child of the panel, and the returned linker is
// owned by that object.
scOutCameraLinker* Linker(const char* name, GameObject& panel, bool additive, int depth) {
    GameObject* object = GameObject::Create(name, &panel);
    auto* texture = object->AddComponent<ui::UITexture>();
    texture->SetAdditive(additive);
    texture->SetDepth(depth);
    auto* linker = object->AddComponent<scOutCameraLinker>();
    linker->TargetTexture = Ref<ui::UITexture>(texture);
    return linker;
}

// Panel must have OutCamNormal and OutCamAdditive members; both front panel types are filled
// through this one path.
template <class Panel>
void FrontPanel(GameObject& panelObject) {
    auto* panel = panelObject.AddComponent<Panel>();
    // Normal effects under the added light, so a glint brightens a puff it overlaps.
    panel->OutCamNormal =
        Ref<scOutCameraLinker>(Linker("OutCam_Normal", panelObject, false, kLayerWidgetDepth));
    panel->OutCamAdditive =
        Ref<scOutCameraLinker>(Linker("OutCam_Additive", panelObject, true, kLayerWidgetDepth + 1));
}

}  // namespace

// The corners are child transforms placed at the root's local positions as they are at this call.
void AddUIRoot(ui::UIRoot& root) {
    GameObject& object = root.gameObject();
    GameObject* leftUp = GameObject::Create("LeftUp", &object);
    leftUp->transform().SetLocalPosition(root.LeftUpLocal());
    GameObject* rightBottom = GameObject::Create("RightBottom", &object);
    rightBottom->transform().SetLocalPosition(root.RightBottomLocal());
    auto* corners = object.AddComponent<scUIRoot>();
    corners->leftUp = Ref<engine::Transform>(&leftUp->transform());
    corners->rightBottom = Ref<engine::Transform>(&rightBottom->transform());
    object.AddComponent<VeskInitializer>();
}

void AddEffectPanels(ui::UIRoot& root, GameObject& inside) {
    GameObject& object = root.gameObject();
    GameObject* back = GameObject::Create("EffectPanelBack", &object);
    back->AddComponent<scEffectPanelBack>();

    GameObject* front = GameObject::Create("EffectPanelFront", &inside);
    FrontPanel<scEffectPanelFront>(*front);

    GameObject* top = GameObject::Create("EffectPanelFrontOfUI", &object);
    // This object gets a UIPanel of its own to rise above the others; the front panel has none
    // added here.
    top->AddComponent<ui::UIPanel>()->SetDepth(kFrontOfUIPanelDepth);
    FrontPanel<scEffectPanelFrontOfUI>(*top);
    // Must follow the creation calls, since it reaches only objects already under the root. The
    // front panel is covered only when inside belongs to that tree.
    object.SetLayerRecursively(ui::kUILayer);
}

}  // namespace content::effects
