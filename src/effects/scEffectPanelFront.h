#pragma once
#include "effects/IEffectPanel.h"
#include "effects/scOutCameraLinker.h"
#include "engine/Ref.h"
#include "runtime/SingleTone.h"

// Marks the effect layer inside the UI; holds its two out-of-camera layers (light added over
// the UI below it, and plainly blended effects).
class scEffectPanelFront : public Vesk::scSingleToneForMB<scEffectPanelFront>, public IEffectPanel {
public:
    engine::Ref<scOutCameraLinker> OutCamAdditive;
    engine::Ref<scOutCameraLinker> OutCamNormal;

    engine::Transform* GetTransform() override { return &transform(); }
};
