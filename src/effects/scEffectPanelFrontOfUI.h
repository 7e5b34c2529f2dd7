#pragma once
#include "effects/IEffectPanel.h"
#include "effects/scOutCameraLinker.h"
#include "engine/Ref.h"
#include "runtime/SingleTone.h"

// Marks the effect layer above the whole UI, with its two out-of-camera layers.
class scEffectPanelFrontOfUI : public Vesk::scSingleToneForMB<scEffectPanelFrontOfUI>,
                               public IEffectPanel {
public:
    engine::Ref<scOutCameraLinker> OutCamAdditive;
    engine::Ref<scOutCameraLinker> OutCamNormal;

    engine::Transform* GetTransform() override { return &transform(); }
};
