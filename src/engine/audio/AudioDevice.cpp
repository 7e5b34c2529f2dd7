#include "engine/audio/AudioDevice.h"

namespace engine {

namespace {

struct Holder {
    std::unique_ptr<IAudioDevice> device = std::make_unique<HeadlessAudioDevice>();
    uint64_t generation = 1;
};

// Never freed: sources stop their voices while the world tears down at exit, which may be after
// other statics are gone. The app installs a headless device before closing SDL.
Holder& TheHolder() {
    static auto* holder = new Holder();
    return *holder;
}

}  // namespace

IAudioDevice& AudioDevice::Get() {
    return *TheHolder().device;
}

void AudioDevice::Install(std::unique_ptr<IAudioDevice> device) {
    Holder& h = TheHolder();
    if (!device) device = std::make_unique<HeadlessAudioDevice>();
    auto old = std::move(h.device);
    h.device = std::move(device);
    ++h.generation;
    old.reset();
}

uint64_t AudioDevice::Generation() {
    return TheHolder().generation;
}

HeadlessAudioDevice* AudioDevice::Headless() {
    return dynamic_cast<HeadlessAudioDevice*>(&Get());
}

const std::vector<AudioPlayRecord>& AudioDevice::Recorded() {
    static const std::vector<AudioPlayRecord> none;
    HeadlessAudioDevice* h = Headless();
    return h ? h->Recorded() : none;
}

void AudioDevice::ClearRecord() {
    if (HeadlessAudioDevice* h = Headless()) h->ClearRecord();
}

}  // namespace engine
