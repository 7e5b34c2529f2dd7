#include "lobby/GachaView.h"

#include "data/Util.h"
#include "engine/BackHandler.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "lobby/AnimListener.h"
#include "lobby/UIManagerLobby.h"

namespace {
constexpr const char* kBoxName = "Gacha_Box";
}

void GachaView::Awake() {
    auto* back = gameObject().AddComponent<engine::BackHandler>();
    back->layer = engine::BackHandler::kPopup;
    back->onBack = [self = engine::Ref<GachaView>(this)] {
        GachaView* view = self.Get();
        if (!view || !view->gameObject().ActiveInHierarchy()) return false;
        view->gameObject().SetActive(false);  // the draw is revealed as it closes
        return true;
    };
}

void GachaView::OnEnable() {
    revealed_ = false;
    closing_ = false;
    // The box hid itself at the last draw; it plays again from its first frame.
    if (auto* box = Util::FindChild(&gameObject(), kBoxName)) {
        box->SetActive(true);
        if (auto* animator = box->GetComponent<engine::Animator>()) animator->Rebind();
    }
}

void GachaView::OnDisable() {
    UIManagerLobby* lobby = UIManagerLobby::Instance();
    if (!lobby || closing_ || engine::World::Get().ActiveSceneName() != "Loby") return;
    closing_ = true;
    // Closed before its box opened (a back key, a panel over it): the draw is shown now.
    if (!revealed_) lobby->RevealGacha();
    lobby->FinishGacha();
}

void GachaView::Skip() {
    auto* animator = GetComponent<engine::Animator>();
    if (!revealed_ || !animator || animator->StateTime() < kRevealTime) return;
    if (auto* listener = GetComponent<AnimListener>())
        listener->FinishGacha();
    else
        gameObject().SetActive(false);
}

bool GachaView::HandleEvent(std::string_view name) {
    if (name != "Skip") return false;
    Skip();
    return true;
}
