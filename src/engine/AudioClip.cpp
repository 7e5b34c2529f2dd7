/*
 * Writes a clip as a WAV file: a 44-byte header, then the samples as 16-bit integers.
 */
#include "engine/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "engine/Log.h"

namespace engine {

bool AudioClip::SaveWav(const std::string& path) const {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t dataBytes = uint32_t(samples_.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes, so the 44-byte header counts as 36.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kSampleRate);
    u32(kSampleRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (float s : samples_) {
        // Clamping first stops loud samples from wrapping round: 1.5 becomes 32767, not a negative
        // value.
        auto v = int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        u16(uint16_t(v));
    }
    if (!out) {
        LogError("Cannot write sound file " + path);
        return false;
    }
    return true;
}

}  // namespace engine
