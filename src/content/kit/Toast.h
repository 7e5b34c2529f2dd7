#pragma once
#include <string>
#include <string_view>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "ui/UILabel.h"

namespace content::kit {

class Popup;

// A short message near the bottom of the screen ("Screenshot saved") that fades in, stays a
// moment and fades out, over whatever is showing; it takes no touches. One toast at a time: a
// new message replaces the one on screen and starts its time again.
class Toast : public engine::Behaviour {
public:
    static constexpr const char* kObjectName = "Toast";
    // Shows text (already in the player's language).
    static Toast* Show(std::string_view text, float seconds = 0);
    // Shows a localisation term's text.
    static Toast* ShowTerm(std::string_view term, float seconds = 0);
    // The toast on screen (null when none is showing).
    static Toast* Current();

    std::string Text() const;
    void Update() override;

private:
    static Toast* Instance();
    // Puts text on screen for seconds, replacing what was showing.
    void Begin(std::string_view text, float seconds);
    engine::Ref<Popup> popup_;
    engine::Ref<ui::UILabel> label_;
    engine::Ref<engine::GameObject> pill_;
    float left_ = 0;
};

}  // namespace content::kit
