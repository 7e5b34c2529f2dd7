/*
 * Forwards presses and clicks from one object to the button on another. Each event looks the
 * button up again through Pressable, so a target that is gone, hidden or not interactable gets
 * nothing.
 */
#include "content/kit/TapRelay.h"

#include "ui/UIButton.h"
#include "ui/UIWidget.h"

namespace content::kit {

namespace {
ui::UIButton* Pressable(engine::GameObject* target) {
    if (!target || !target->ActiveInHierarchy()) return nullptr;
    auto* button = target->GetComponent<ui::UIButton>();
    return button && button->IsInteractable() ? button : nullptr;
}
}  // namespace

bool TapRelay::IsInteractable() const {
    // The relay counts as interactable only while its button does, so the area goes dead together
    // with the button.
    return UIEventReceiver::IsInteractable() && Pressable(target.Get());
}

void TapRelay::OnPress(bool pressed, const ui::UIPointer& pointer) {
    // The button shows the press, as if the finger were on it.
    if (ui::UIButton* button = Pressable(target.Get())) button->OnPress(pressed, pointer);
}

void TapRelay::OnClick(const ui::UIPointer& pointer) {
    if (ui::UIButton* button = Pressable(target.Get())) button->OnClick(pointer);
}

TapRelay* RelayTaps(engine::GameObject* area, engine::GameObject* button) {
    if (!area || !button) return nullptr;
    auto* relay = area->AddComponent<TapRelay>();
    relay->target = engine::Ref<engine::GameObject>(button);
    // The area's widget must be a raycast target for touches to reach the relay.
    if (auto* w = area->GetComponent<ui::UIWidget>()) w->SetRaycastTarget(true);
    return relay;
}

}  // namespace content::kit
