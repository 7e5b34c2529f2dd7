/*
 * Shows one acknowledgement window at a time and keeps further messages in a queue. The first
 * request builds a single popup under the overlay, and later ones reuse it. Show either presents
 * the message at once or queues it while the popup is active. Closing starts the popup's fade, and
 * its onHidden leads to Closed, which presents the next message and then runs the callback of the
 * one just closed.
 */
#include "content/kit/Notice.h"

#include "content/kit/Button.h"
#include "content/kit/Label.h"
#include "content/kit/Look.h"
#include "content/kit/Overlay.h"
#include "content/kit/Panel.h"
#include "content/kit/Popup.h"
#include "engine/BackHandler.h"
#include "engine/World.h"
#include "ui/Localization.h"

namespace content::kit {

using engine::GameObject;

namespace {
constexpr float kWidth = 600;
constexpr float kBodyWidth = 520;

ui::UILabel* LabelUnder(GameObject* popup, std::string_view name) {
    GameObject* o = Child(Child(popup, "Content"), name);
    return o ? o->GetComponent<ui::UILabel>() : nullptr;
}
}  // namespace

Notice* Notice::Instance() {
    GameObject* overlay = Overlay::Root();
    if (GameObject* existing = Child(overlay, kObjectName)) {
        if (auto* n = existing->GetComponent<Notice>()) return n;
    }
    // Depth 2020 puts the window above the overlay's own panel at 2000. The popup is created
    // inactive, so building it shows nothing.
    Popup* popup =
        Popup::Create(kObjectName, overlay, Overlay::kPanelDepth + 20, look::kModalShadeAlpha);
    GameObject* o = &popup->gameObject();
    auto* notice = o->AddComponent<Notice>();
    notice->popup_ = popup;
    GameObject* content = popup->Content();
    Panel("Panel", content, 0, 0, kWidth, 420);
    Label("Title", content, 0, 150, "", look::kTitleSize, look::kPrimary, {.bold = true});
    ui::UILabel* body = Label("Body", content, 0, 40, "", look::kBodySize, look::kText);
    // The width stays at 520 and the height follows the text; Present measures the printed height
    // to size the window.
    body->SetOverflow(ui::Overflow::ResizeHeight);
    body->SetSize(kBodyWidth, 40);
    engine::Ref<Notice> self(notice);
    Button(kOkButton, content, 0, -140, 280, 96, ButtonStyle::Primary,
           {.text = "OK", .term = "Kit_OK"}, [self] {
               if (Notice* n = self.Get()) n->Close();
           });
    // Back (Escape, a gamepad's or a phone's back button) is OK, above every screen and popup.
    auto* back = o->AddComponent<engine::BackHandler>();
    // The handler sits on the popup's own object. Popup::CloseOnBack reuses a handler it finds
    // there, so calling it on this popup would replace both this layer and this action.
    back->layer = engine::BackHandler::kNotice;
    back->onBack = [self] {
        Notice* n = self.Get();
        if (!n) return false;
        n->Close();
        return true;
    };
    // Closed waits for the end of the fade, when the popup is inactive and can be shown again for
    // the next message.
    popup->onHidden = [self] {
        if (Notice* n = self.Get()) n->Closed();
    };
    UseUILayer(o);
    return notice;
}

Notice* Notice::Show(std::string title, std::string body, Click onClosed) {
    Notice* notice = Instance();
    Popup* popup = notice->popup_.Get();
    // A popup that is fading out is still active, so a message arriving then is queued too and
    // appears when the fade ends.
    if (popup && popup->gameObject().ActiveSelf()) {
        notice->queue_.push_back({std::move(title), std::move(body), std::move(onClosed)});
    } else {
        notice->Present(std::move(title), std::move(body), std::move(onClosed));
    }
    return notice;
}

Notice* Notice::ShowTerms(std::string_view titleTerm, std::string_view bodyTerm, Click onClosed) {
    return Show(ui::Localization::Get(std::string(titleTerm)),
                ui::Localization::Get(std::string(bodyTerm)), std::move(onClosed));
}

Notice* Notice::Current() {
    for (Notice* n : engine::World::Get().FindObjectsOfType<Notice>()) {
        if (!n->gameObject().IsDestroyPending()) return n;
    }
    return nullptr;
}

std::string Notice::Title() const {
    ui::UILabel* l = LabelUnder(&const_cast<Notice*>(this)->gameObject(), "Title");
    return l ? l->Text() : std::string();
}

std::string Notice::Body() const {
    ui::UILabel* l = LabelUnder(&const_cast<Notice*>(this)->gameObject(), "Body");
    return l ? l->Text() : std::string();
}

void Notice::Present(std::string title, std::string body, Click onClosed) {
    onClosed_ = std::move(onClosed);
    // Shown first: a show puts every part back where the first show had it.
    if (Popup* p = popup_.Get()) p->Show();
    GameObject* o = &gameObject();
    if (ui::UILabel* l = LabelUnder(o, "Title")) l->SetText(title);
    float bodyHeight = 40;
    if (ui::UILabel* l = LabelUnder(o, "Body")) {
        l->SetText(body);
        // 40 is the least height, so an empty or one-line body still gets a window 340 high.
        bodyHeight = std::max(40.0f, l->PrintedSize().y);
    }
    // The window grows with the text; title on top, OK at the bottom.
    float height = 300 + bodyHeight;
    GameObject* content = Child(o, "Content");
    if (auto* panel = Child(content, "Panel")) {
        if (auto* s = panel->GetComponent<ui::UISprite>()) s->SetSize(kWidth, height);
    }
    // Positions count from the window's centre. With a body 120 high the window is 420 high: the
    // title goes to 140, the body's centre to 20 and the button to -130.
    Place(Child(content, "Title"), 0, height * 0.5f - 70);
    Place(Child(content, "Body"), 0, height * 0.5f - 130 - bodyHeight * 0.5f);
    Place(Child(content, kOkButton), 0, -height * 0.5f + 80);
}

void Notice::Close() {
    // A second OK or back press during the fade changes nothing.
    if (Popup* p = popup_.Get(); p && !p->IsHiding()) p->Hide();
}

void Notice::Closed() {
    // Taken out first because Present stores the next message's callback in the same field.
    Click done = std::move(onClosed_);
    onClosed_ = nullptr;
    if (!queue_.empty()) {
        Pending next = std::move(queue_.front());
        queue_.erase(queue_.begin());
        Present(std::move(next.title), std::move(next.body), std::move(next.onClosed));
    }
    // Runs last, when the next message is already up, so a notice shown from this callback joins
    // the end of the queue. With A on screen and B waiting, closing A presents B and then runs A's
    // callback.
    if (done) done();
}

}  // namespace content::kit
