/*
 * Keeps a single toast object under the overlay root and reuses it for each message. Showing text
 * finds or builds that object, restarts its countdown, swaps the text and resizes the pill around
 * it. The per-frame update then counts the time down and asks the popup to hide once it is used
 * up.
 */
#include "content/kit/Toast.h"

#include <algorithm>

#include "content/kit/Label.h"
#include "content/kit/Look.h"
#include "content/kit/Node.h"
#include "content/kit/Overlay.h"
#include "content/kit/Panel.h"
#include "content/kit/Popup.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "ui/Localization.h"

namespace content::kit {

using engine::GameObject;

namespace {
constexpr float kY = -575;  // under the start button, above the bottom edge
constexpr float kMaxWidth = 640;
constexpr float kHeight = 72;
}  // namespace

Toast* Toast::Instance() {
    GameObject* overlay = Overlay::Root();
    // Finding the earlier object by name and component is what keeps the toast single; a child
    // with that name but no Toast falls through to a fresh build.
    if (GameObject* existing = Child(overlay, kObjectName)) {
        if (auto* t = existing->GetComponent<Toast>()) return t;
    }
    // No shade: the toast never stops a touch.
    Popup* popup = Popup::Create(kObjectName, overlay, Overlay::kPanelDepth + 10, 0);
    GameObject* o = &popup->gameObject();
    GameObject* content = popup->Content();
    Place(content, 0, kY);
    ui::UISprite* pill = Pill("Pill", content, 0, 0, kMaxWidth, kHeight, look::kToast);
    pill->SetShadow({0, -4}, 12, look::kPanelShadow);
    ui::UILabel* label =
        Label("Label", content, 0, 1, "", look::kSmallSize + 2, look::kTextLight, {.bold = true});
    label->SetDepth(1);
    label->SetOverflow(ui::Overflow::ResizeHeight);
    label->SetSize(kMaxWidth - 56, 40);
    UseUILayer(o);
    auto* toast = o->AddComponent<Toast>();
    toast->popup_ = popup;
    toast->label_ = label;
    toast->pill_ = engine::Ref<GameObject>(&pill->gameObject());
    return toast;
}

Toast* Toast::Show(std::string_view text, float seconds) {
    Toast* toast = Instance();
    // Zero or less, which includes the default argument, means the standard duration.
    toast->Begin(text, seconds > 0 ? seconds : look::kToastSeconds);
    return toast;
}

Toast* Toast::ShowTerm(std::string_view term, float seconds) {
    return Show(ui::Localization::Get(std::string(term)), seconds);
}

Toast* Toast::Current() {
    for (Toast* t : engine::World::Get().FindObjectsOfType<Toast>()) {
        if (!t->gameObject().IsDestroyPending()) return t;
    }
    return nullptr;
}

std::string Toast::Text() const {
    ui::UILabel* l = label_.Get();
    return l ? std::string(l->Text()) : std::string();
}

void Toast::Begin(std::string_view text, float seconds) {
    left_ = seconds;
    if (Popup* p = popup_.Get()) {
        // A popup already up and not hiding is left alone, so a new message only swaps the text
        // and time.
        if (p->IsHiding() || !p->gameObject().ActiveSelf()) p->Show();
    }
    if (ui::UILabel* l = label_.Get()) {
        l->SetText(text);
        // The pill hugs the text (up to two lines and the screen's width).
        if (auto* pill = pill_.Get() ? pill_.Get()->GetComponent<ui::UISprite>() : nullptr) {
            // Text 200 wide gives a pill of 264; 100 gives 164, raised to 260; 600 gives 664, cut
            // to 640.
            float w = std::clamp(l->PrintedSize().x + 64, 260.0f, kMaxWidth);
            float h = std::max(kHeight, l->PrintedSize().y + 36);
            pill->SetSize(w, h);
            pill->SetCornerRadius(std::min(h, kHeight) * 0.5f);
        }
    }
}

void Toast::Update() {
    Popup* p = popup_.Get();
    if (!p || p->IsHiding()) return;
    // Unscaled time keeps the toast running out at its usual pace while game time is slowed or
    // stopped.
    left_ -= engine::Time::UnscaledDeltaTime();
    if (left_ <= 0) p->Hide();
}

}  // namespace content::kit
