#pragma once
#include <cstdint>
#include <memory>

#include "content/autoplay/AutoplayDriver.h"
#include "engine/PreferenceStore.h"

// One headless run scene on an in-memory store, played by an autoplay driver in-process.
class RunSession {
public:
    RunSession(uint64_t seed, content::autoplay::AutoplayDriver::Style style,
               bool seenTutorial = true);
    ~RunSession();

    // One logic frame: the driver's input, then the world's step.
    void Step();
    int64_t Frame() const { return frame_; }
    content::autoplay::AutoplayDriver& Driver() { return driver_; }

private:
    engine::ScopedPreferenceStore prefs_;
    content::autoplay::AutoplayDriver driver_;
    int64_t frame_ = 0;
};
