#pragma once
#include <string_view>

#include "engine/Behaviour.h"

// The gacha view "Ingame_Ghatcha": each time it is shown its animation plays from the start,
// the box child shakes and bursts open (its "DoGacha" event reveals the draw, which was made
// and stored when the view was opened) and the view's own "FinishGacha" event closes it. A tap
// after the reveal closes it at once. However the view is closed, the box-opening lock is
// released, and a draw its animation did not reveal yet is shown then. Back closes it.
class GachaView : public engine::Behaviour {
public:
    // Seconds into the view's animation at which the box's draw fires and the reward shows.
    static constexpr float kRevealTime = 1.3f;
    static constexpr float kLength = 2.4f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Handler of the view's skip control ("Btn_Gacha_Skip").
    void Skip();
    bool HandleEvent(std::string_view name) override;

    // Called by the lobby when the draw was revealed.
    void MarkRevealed() { revealed_ = true; }
    bool Revealed() const { return revealed_; }

private:
    bool revealed_ = false;
    bool closing_ = false;
};
