#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/DrawList.h"

namespace engine {

// A digest of what draws produce: equal digests draw equal pixels, texture contents entering
// through their versions. The render system digests whole frames with it (a still screen is not
// drawn again); the backend digests single commands (only what changed is drawn again).
class DrawDigest {
public:
    // Eight bytes a step (vertex data is most of what is digested, every frame).
    void Bytes(const void* data, size_t n) {
        auto p = static_cast<const unsigned char*>(data);
        for (; n >= 8; n -= 8, p += 8) {
            uint64_t w;
            std::memcpy(&w, p, 8);
            Mix(w);
        }
        if (n > 0) {
            uint64_t w = 0;
            std::memcpy(&w, p, n);
            Mix(w ^ (uint64_t(n) << 56));
        }
    }
    template <class T>
    void Add(const T& v) {
        Bytes(&v, sizeof v);
    }
    void AddTexture(const std::shared_ptr<const Texture>& t);
    // Everything a command draws, its textures by identity and version.
    void AddCommand(const DrawCommand& c);
    uint64_t Result() const { return h_; }

private:
    void Mix(uint64_t w) {
        h_ = (h_ ^ w) * 0x9E3779B97F4A7C15ull;
        h_ ^= h_ >> 29;
    }
    uint64_t h_ = 1469598103934665603ull;
};

}  // namespace engine
