#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound held as mono float samples in -1..1 at a fixed rate; content synthesises these at
// start-up and the audio backend converts them for the device.
class AudioClip {
public:
    static constexpr int kSampleRate = 44100;

    AudioClip(std::string name, std::vector<float> samples)
        : name_(std::move(name)), samples_(std::move(samples)) {}

    const std::string& Name() const { return name_; }
    const std::vector<float>& Samples() const { return samples_; }
    float Length() const { return float(samples_.size()) / kSampleRate; }

    // 16-bit PCM WAV file, for listening to a clip outside the game.
    bool SaveWav(const std::string& path) const;

private:
    std::string name_;
    std::vector<float> samples_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
