#pragma once
#include "effects/scOutCameraStage.h"
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "ui/UITexture.h"

// A UI component that owns one out-of-camera stage and shows its render texture over the UI
// through a texture widget. The widget draws only the part the stage's camera drew into, so an
// idle stage (camera off, nothing drawn) costs neither a pass nor a full-screen quad.
class scOutCameraLinker : public engine::Behaviour {
public:
    engine::Ref<scOutCameraStage> Stage;  // made at creation
    engine::Ref<ui::UITexture> TargetTexture;
    bool isFirst = true;

    // The widget shows the stage's texture over the whole screen.
    void ResetTexture();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
};
