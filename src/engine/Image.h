#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Color.h"

namespace engine {

// A CPU-side RGBA8 picture: what procedural art draws into, what textures hold and what a
// render target is read back as. Pixels are row-major, top row first, straight (not
// premultiplied) alpha, one uint32_t per pixel packed as 0xAABBGGRR (bytes R, G, B, A in memory).
class Image {
public:
    Image() = default;
    Image(int width, int height, Color fill = Color::Clear());

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }

    uint32_t* Data() { return pixels_.data(); }
    const uint32_t* Data() const { return pixels_.data(); }

    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    // Source-over blend of c onto the pixel; coverage scales c's alpha (for anti-aliasing).
    void BlendPixel(int x, int y, Color c, float coverage = 1.0f);
    void Fill(Color c);

    // PNG file; false (and a logged error) when it cannot be written.
    bool SavePng(const std::string& path) const;

    static uint32_t Pack(Color c);
    static Color Unpack(uint32_t p);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> pixels_;
};

}  // namespace engine
