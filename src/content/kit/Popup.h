#pragma once
#include <string_view>
#include <vector>

#include "content/kit/Look.h"
#include "content/kit/Node.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace ui {
class UIWidget;
class UIPanel;
class UIEventReceiver;
}  // namespace ui

namespace content::kit {

// A window over a screen that fades in when shown and out when hidden. Every show starts from
// the state the popup had when it was first shown — alpha, scale, position and active state of
// every object in it, which of its controls take touches — so the second and the tenth show
// look like the first, whatever the last one left behind (a half-finished fade, a notice left
// on, a caller that set an alpha). Texts are not restored: callers fill them for each show.
//
// Showing it by activating its object (SetActive(true)) does the same as Show(); deactivating
// it hides it at once.
class Popup : public engine::Behaviour {
public:
    // A hidden popup called name under parent: a panel at depth (panel depths order the panels
    // of every UI root together: higher draws and takes touches above lower), a full-screen widget
    // that carries the fade, and a touch-stopping shade unless shadeAlpha is 0. Build its content
    // under it (or under Content(), which also grows from a slightly smaller size as it appears).
    static Popup* Create(std::string_view name, engine::GameObject* parent, int depth,
                         float shadeAlpha = look::kShadeAlpha);
    // The popup on object (null if it has none).
    static Popup* Of(engine::GameObject* object);

    // The object that grows in on every show ("Content", made on first request); a builder
    // may choose another child instead.
    engine::GameObject* Content();
    void SetContent(engine::GameObject* content);

    void Show();
    // Fades out, then deactivates; its controls stop taking touches at once.
    void Hide();
    void HideNow();
    // Shown and not on its way out.
    bool IsShown() const;
    bool IsHiding() const { return phase_ == Phase::Out; }
    // Runs after a Hide's fade has ended and the popup is inactive.
    Click onHidden;

    // Makes the back action (Escape, a gamepad's or a phone's back button) close this popup
    // while it is shown and topmost: onBack runs if given (a "No thanks" that must do more than
    // hide), else the popup hides.
    void CloseOnBack(Click onBack = {});

    // Seconds of the fades (0: instant).
    void SetFadeTimes(float in, float out);

    void OnEnable() override;
    void Update() override;

private:
    enum class Phase { Idle, In, Out };
    struct ObjectState {
        engine::Ref<engine::GameObject> object;
        bool active = true;
        engine::Vector3 position, scale;
    };
    struct AlphaState {
        engine::Ref<ui::UIWidget> widget;
        float alpha = 1;
    };
    struct PanelState {
        engine::Ref<ui::UIPanel> panel;
        float alpha = 1;
    };
    struct ReceiverState {
        engine::Ref<ui::UIEventReceiver> receiver;
        bool enabled = true;
    };

    void Capture();
    void CaptureTree(engine::GameObject& object, bool self);
    void Restore();
    void StopTouches();
    void Apply(float t);

    ui::UIWidget* Fader() const;

    bool captured_ = false;
    std::vector<ObjectState> objects_;
    std::vector<AlphaState> widgets_;
    std::vector<PanelState> panels_;
    std::vector<ReceiverState> receivers_;
    std::vector<engine::Ref<ui::UIEventReceiver>> stopped_;  // by the last Hide
    engine::Ref<engine::GameObject> content_;
    engine::Vector3 contentScale_ = engine::Vector3::One();
    Phase phase_ = Phase::Idle;
    float t_ = 0;
    float fadeIn_ = look::kPopupFadeIn;
    float fadeOut_ = look::kPopupFadeOut;
};

}  // namespace content::kit
