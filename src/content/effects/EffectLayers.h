#pragma once
#include "engine/GameObject.h"
#include "ui/UIRoot.h"

class scEffectPanelFront;

namespace content::effects {

// Every UI scene: the UI's corners for screen mapping (scUIRoot, with its corner objects
// "LeftUp" and "RightBottom") and the scheduler made early (VeskInitializer), whichever scene
// comes first.
void AddUIRoot(ui::UIRoot& root);

// The effect layers of a UI: "EffectPanelBack" (behind the UI), "EffectPanelFront" under
// inside (drawn with that panel, above its widgets) and "EffectPanelFrontOfUI" above the
// whole UI; the front ones with their two out-of-camera layers (additive and normal).
void AddEffectPanels(ui::UIRoot& root, engine::GameObject& inside);

}  // namespace content::effects
