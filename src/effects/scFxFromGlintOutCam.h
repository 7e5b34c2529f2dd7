#pragma once
#include <string>
#include <string_view>

#include "effects/scOutCameraController.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

// Shows one effect template through an out-of-camera layer of an effect panel, following this
// UI object. The four classes below differ only in the panel, the panel's layer and whether
// the stage's back panel is switched on. Needs an scOutCameraController on the same object.
// While the effects-off setting is on nothing is shown.
class scFxFromGlintOutCam : public engine::Behaviour {
public:
    std::string MyOnlyPrefab;  // the effect template
    engine::Ref<engine::GameObject> CurrentPlayingObject;

    // Sets the template and names this object "Fx : " and the template's name.
    scFxFromGlintOutCam* InitOnlyFirstTime(std::string_view templatePath);
    // Plays the shown copy's particle systems again from their beginning.
    void Reset();
    scOutCameraController* GetMyContoller() const;

    void Start() override;
    void Update() override;

protected:
    virtual scOutCameraLinker* PanelLinker() const = 0;
    virtual bool ShowsBackPanel() const = 0;

private:
    bool showing_ = false;  // a copy was linked at Start and has not gone yet
};

class scFxFromGlintOutCam_Additive : public scFxFromGlintOutCam {
protected:
    scOutCameraLinker* PanelLinker() const override;
    bool ShowsBackPanel() const override { return true; }
};

class scFxFromGlintOutCam_Additive_FrontOfUI : public scFxFromGlintOutCam {
protected:
    scOutCameraLinker* PanelLinker() const override;
    bool ShowsBackPanel() const override { return true; }
};

class scFxFromGlintOutCam_Normal : public scFxFromGlintOutCam {
protected:
    scOutCameraLinker* PanelLinker() const override;
    bool ShowsBackPanel() const override { return false; }
};

class scFxFromGlintOutCam_Normal_FrontOfUI : public scFxFromGlintOutCam {
protected:
    scOutCameraLinker* PanelLinker() const override;
    bool ShowsBackPanel() const override { return false; }
};
