/*
 * Fades a window in and out and returns its objects to one remembered state at each show.
 * Activation drives it: OnEnable captures the state the first time, restores it, and starts the
 * fade that Update then advances. A finished fade-out ends in HideNow, which deactivates the
 * object and runs onHidden. Build the content before the first show, since objects added later are
 * not in the captured lists.
 */
#include "content/kit/Popup.h"

#include <algorithm>

#include "content/kit/Panel.h"
#include "engine/BackHandler.h"
#include "engine/Time.h"
#include "ui/UIEventReceiver.h"
#include "ui/UIPanel.h"
#include "ui/UIRoot.h"
#include "ui/UITweener.h"
#include "ui/UIWidget.h"

namespace content::kit {

using engine::GameObject;

namespace {
// A fully transparent widget is skipped by touches; the fade starts just above that so the
// shade stops touches from its first frame.
constexpr float kStartAlpha = 0.02f;
}  // namespace

Popup* Popup::Create(std::string_view name, GameObject* parent, int depth, float shadeAlpha) {
    GameObject* o = Node(name, parent);
    // Inactive before the popup is added: its first show, not its making, captures its state.
    o->SetActive(false);
    o->AddComponent<ui::UIPanel>()->SetDepth(depth);
    o->AddComponent<ui::UIWidget>()->SetSize(ui::UIRoot::kWidth, ui::UIRoot::kHeight);
    auto* popup = o->AddComponent<Popup>();
    if (shadeAlpha > 0) Shade("Shade", o, shadeAlpha);
    return popup;
}

Popup* Popup::Of(GameObject* object) {
    return object ? object->GetComponent<Popup>() : nullptr;
}

GameObject* Popup::Content() {
    if (GameObject* c = content_.Get()) return c;
    SetContent(Node("Content", &gameObject()));
    return content_.Get();
}

void Popup::SetContent(GameObject* content) {
    content_ = content;
    // The scale at this moment becomes the full size that Apply multiplies, so set the content's
    // scale before handing it over.
    if (content) contentScale_ = content->transform().LocalScale();
}

void Popup::CloseOnBack(Click onBack) {
    auto* back = gameObject().GetComponent<engine::BackHandler>();
    // An object keeps one handler, so a second call replaces the first action.
    if (!back) back = gameObject().AddComponent<engine::BackHandler>();
    back->layer = engine::BackHandler::kPopup;
    back->onBack = [self = engine::Ref<Popup>(this), onBack = std::move(onBack)] {
        Popup* p = self.Get();
        // While the popup is hidden or fading out, the handler returns false and leaves the back
        // action unclaimed.
        if (!p || !p->IsShown()) return false;
        if (onBack) {
            onBack();
        } else {
            p->Hide();
        }
        return true;
    };
}

void Popup::SetFadeTimes(float in, float out) {
    fadeIn_ = std::max(0.0f, in);
    fadeOut_ = std::max(0.0f, out);
}

ui::UIWidget* Popup::Fader() const {
    return GetComponent<ui::UIWidget>();
}

void Popup::Show() {
    if (gameObject().ActiveSelf()) {
        // Shown again while it was fading out (or already shown): start over from the top.
        if (phase_ == Phase::Out) OnEnable();
        return;
    }
    gameObject().SetActive(true);
}

void Popup::Hide() {
    if (!gameObject().ActiveSelf() || phase_ == Phase::Out) return;
    if (fadeOut_ <= 0) {
        HideNow();
        return;
    }
    // Touches stop before the fade starts, so a button can't be pressed a second time while the
    // window disappears.
    StopTouches();
    phase_ = Phase::Out;
    t_ = 0;
}

void Popup::HideNow() {
    // Cleared before onHidden runs, because that callback may show the popup again, as Notice does
    // for its next message.
    phase_ = Phase::Idle;
    // Deactivating can run other code that destroys this popup; the Ref tells whether onHidden may
    // still be read. Deactivating the object directly, without HideNow, does not run onHidden.
    engine::Ref<Popup> self(this);
    gameObject().SetActive(false);
    if (self && onHidden) onHidden();
}

bool Popup::IsShown() const {
    return gameObject().ActiveInHierarchy() && phase_ != Phase::Out;
}

void Popup::OnEnable() {
    // Runs before the popup's children are enabled: what they do on enabling (an animator
    // starting its clip) starts from the restored state.
    if (!captured_) Capture();
    // Re-enabling comes before Restore, so the captured state has the last word. Controls added
    // after the first show are missing from that state and would stay off without this loop.
    for (const auto& r : stopped_) {
        if (ui::UIEventReceiver* receiver = r.Get()) receiver->SetEnabled(true);
    }
    stopped_.clear();
    Restore();
    phase_ = fadeIn_ > 0 ? Phase::In : Phase::Idle;
    t_ = 0;
    // The first value is applied here, so the window isn't seen at full strength before the first
    // Update.
    Apply(phase_ == Phase::In ? 0.0f : 1.0f);
}

void Popup::Update() {
    if (phase_ == Phase::Idle) return;
    float length = phase_ == Phase::In ? fadeIn_ : fadeOut_;
    // t_ is the share of the fade that has passed: with a 0.2 second fade, a frame of 0.05 seconds
    // adds 0.25. The lower bound on the length avoids dividing by zero if the fade times are set
    // to 0 during a fade.
    t_ = std::min(1.0f, t_ + engine::Time::UnscaledDeltaTime() / std::max(length, 1e-4f));
    if (phase_ == Phase::In) {
        Apply(ui::UITweener::Ease(ui::UITweener::Method::EaseOut, t_));
        if (t_ >= 1) phase_ = Phase::Idle;
    } else {
        Apply(1 - ui::UITweener::Ease(ui::UITweener::Method::EaseIn, t_));
        if (t_ >= 1) HideNow();
    }
}

void Popup::Apply(float t) {
    // t runs from 0 (hidden) to 1 (shown). At 0.5 the alpha is 0.51 and the content is at 0.95 of
    // its size.
    if (ui::UIWidget* fader = Fader()) fader->SetAlpha(kStartAlpha + (1 - kStartAlpha) * t);
    if (GameObject* c = content_.Get()) {
        float s = look::kPopupStartScale + (1 - look::kPopupStartScale) * t;
        // Computed from the stored scale and not the current one, so repeated calls don't shrink
        // the content further.
        c->transform().SetLocalScale(contentScale_ * s);
    }
}

// ---------------------------------------------------------------- the state of the first show

void Popup::Capture() {
    captured_ = true;
    objects_.clear();
    widgets_.clear();
    panels_.clear();
    receivers_.clear();
    CaptureTree(gameObject(), true);
}

void Popup::CaptureTree(GameObject& object, bool self) {
    // The popup's own active state is what Show and Hide change: it is not restored.
    if (!self) {
        engine::Transform& t = object.transform();
        objects_.push_back({engine::Ref<GameObject>(&object), object.ActiveSelf(),
                            t.LocalPosition(), t.LocalScale()});
    }
    for (const auto& c : object.Components()) {
        if (auto* w = dynamic_cast<ui::UIWidget*>(c.get())) {
            // The popup's own widget is captured too; Apply then overrides its alpha for the fade.
            widgets_.push_back({engine::Ref<ui::UIWidget>(w), w->Alpha()});
        } else if (auto* p = dynamic_cast<ui::UIPanel*>(c.get())) {
            panels_.push_back({engine::Ref<ui::UIPanel>(p), p->Alpha()});
        }
        if (auto* r = dynamic_cast<ui::UIEventReceiver*>(c.get()))
            receivers_.push_back({engine::Ref<ui::UIEventReceiver>(r), r->Enabled()});
    }
    for (const auto& child : object.Children()) CaptureTree(*child, false);
}

void Popup::Restore() {
    for (const ObjectState& s : objects_) {
        GameObject* o = s.object.Get();
        // Objects destroyed since the first show are skipped.
        if (!o) continue;
        o->transform().SetLocalPosition(s.position);
        o->transform().SetLocalScale(s.scale);
        o->SetActive(s.active);
    }
    for (const AlphaState& s : widgets_) {
        if (ui::UIWidget* w = s.widget.Get()) w->SetAlpha(s.alpha);
    }
    for (const PanelState& s : panels_) {
        if (ui::UIPanel* p = s.panel.Get()) p->SetAlpha(s.alpha);
    }
    for (const ReceiverState& s : receivers_) {
        if (ui::UIEventReceiver* r = s.receiver.Get()) r->SetEnabled(s.enabled);
    }
}

void Popup::StopTouches() {
    for (auto* r : gameObject().GetComponentsInChildren<ui::UIEventReceiver>(true)) {
        // Only controls that were on are recorded, so the next show doesn't switch on one that was
        // already off.
        if (!r->Enabled()) continue;
        r->SetEnabled(false);
        stopped_.emplace_back(r);
    }
}

}  // namespace content::kit
