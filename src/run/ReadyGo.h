#pragma once
#include <string>

#include "engine/Behaviour.h"

// The countdown ("3", "2", "1", "GO") on a direct child of the starter's container. Its end
// (the "EndAni" event, or its own clock when fDuration is set) starts the run.
class ReadyGo : public engine::Behaviour {
public:
    // Seconds from showing to EndAni when no animation drives it; 0 waits for the event.
    float fDuration = 0;

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void EndAni();
    bool HandleEvent(std::string_view name) override;

    // Seconds since the countdown was shown, and the text it shows at that time.
    float Elapsed() const { return elapsed_; }
    std::string CurrentText() const;

private:
    float elapsed_ = 0;
    bool ended_ = false;
};
