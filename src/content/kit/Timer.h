#pragma once
#include <string>
#include <string_view>

#include "content/kit/Node.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

namespace content::kit {

// A round timer: a track ring ("Track"), a radial fill over it ("Fill") and the time in the
// middle ("Label"). Either set the fill and text yourself, or start a countdown that runs in
// real time and calls onDone when it reaches zero.
class Timer : public engine::Behaviour {
public:
    static Timer* Create(std::string_view name, engine::GameObject* parent, float x, float y,
                         float size);
    // 0..1 of the ring that is filled.
    void SetFraction(float fraction);
    void SetText(std::string_view text);
    // Counts seconds down from total (the ring empties as it goes).
    void StartCountdown(double seconds, double total);
    double Remaining() const { return remaining_; }
    bool Running() const { return running_; }
    Click onDone;

    // "0:07", "4:05", "1:02:03".
    static std::string Format(double seconds);
    void Update() override;

private:
    void Show();
    engine::Ref<ui::UISprite> fill_;
    engine::Ref<ui::UILabel> label_;
    double remaining_ = 0, total_ = 0;
    bool running_ = false;
};

}  // namespace content::kit
