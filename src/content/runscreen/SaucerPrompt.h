#pragma once
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace content::runscreen {

// The prompt under a rider of the flying saucer ("Tutorial_Tap"). The saucer comes in from
// beyond the right wall, and a tap only jumps off it once the character is inside the wall:
// until then the prompt says to wait, from then on it asks for the tap; it goes once the
// character has left the saucer (and while the run is paused). Nothing of the ride itself
// changes.
class SaucerPrompt : public engine::Behaviour {
public:
    static constexpr const char* kObjectName = "Tutorial_Tap";
    enum class Phase { Hidden, Wait, Tap };

    static SaucerPrompt* Build(engine::GameObject* uiRoot);
    Phase Shown() const { return phase_; }
    // Whether a tap now would jump off the saucer (the player's own rule).
    static bool TapWillJump();
    static bool Riding();
    void LateUpdate() override;

private:
    void Show(Phase phase);
    Phase phase_ = Phase::Hidden;
    engine::Ref<engine::GameObject> wait_, tap_;
};

}  // namespace content::runscreen
