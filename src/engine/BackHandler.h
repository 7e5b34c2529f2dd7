#pragma once
#include <cstdint>
#include <functional>

#include "engine/Behaviour.h"

namespace engine {

// An answer to the back action: Escape, a gamepad's back button, a phone's back button
// (Input::GetActionDown(InputAction::Back)). When back goes down, the engine asks the handlers
// that are enabled on active objects, topmost first — the highest layer, and within a layer the
// one enabled last — until one takes it (its onBack returns true). A press nobody takes does
// nothing.
//
//   auto* back = popupObject->AddComponent<engine::BackHandler>();
//   back->layer = engine::BackHandler::kPopup;
//   back->onBack = [popup = Ref<Popup>(p)] { if (!popup) return false; popup->Hide(); return true; };
//
// Layers: a scene's own meaning of back (pause the run, ask to quit the lobby) is kScene; a
// full screen shown over it is kScreen; a popup kPopup; a notice over everything kNotice.
class BackHandler : public Behaviour {
public:
    static constexpr int kScene = 0, kScreen = 100, kPopup = 200, kNotice = 300;

    int layer = kScene;
    std::function<bool()> onBack;

    void OnEnable() override;

    // Called by Input::BeginFrame when back went down this frame; true when a handler took it.
    static bool Dispatch();

private:
    uint64_t enabledOrder_ = 0;
};

}  // namespace engine
