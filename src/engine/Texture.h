#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Image.h"

namespace engine {

enum class FilterMode { Point, Bilinear };

// A picture the renderer can draw: CPU pixels plus a version the backend compares to know when
// to upload again. Content makes textures in code at start-up.
class Texture {
public:
    Texture(std::string name, Image image)
        : name_(std::move(name)),
          image_(std::move(image)),
          width_(image_.Width()),
          height_(image_.Height()) {}
    virtual ~Texture() = default;

    const std::string& Name() const { return name_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    const Image& GetImage() const { return image_; }
    // Replaces the pixels (the backend re-uploads on the next draw).
    void SetImage(Image image) {
        image_ = std::move(image);
        width_ = image_.Width();
        height_ = image_.Height();
        ++version_;
    }
    uint64_t Version() const { return version_; }
    FilterMode Filter() const { return filter_; }
    void SetFilter(FilterMode f) { filter_ = f; }
    virtual bool IsRenderTexture() const { return false; }

protected:
    // A size without pixels in memory (render textures: theirs live on the device).
    Texture(std::string name, int width, int height)
        : name_(std::move(name)), width_(width), height_(height) {}
    Image& MutableImage() {
        ++version_;
        return image_;
    }

private:
    std::string name_;
    Image image_;
    int width_ = 0, height_ = 0;
    uint64_t version_ = 1;
    FilterMode filter_ = FilterMode::Bilinear;
};

using TexturePtr = std::shared_ptr<Texture>;

// A rectangle of target pixels, [x0, x1) x [y0, y1), origin top-left.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    int Width() const { return x1 - x0; }
    int Height() const { return y1 - y0; }
    bool operator==(const PixelRect&) const = default;
};

// A texture that a camera renders into. The pixels stay on the graphics device, where later
// draws use them; the image is empty until a capture reads them back (StoreReadback), so PNG
// capture and tests see the result.
//
// Depth: the cameras of this engine draw far to near (a painter's order) and effects are
// camera-facing quads, so the depth buffer asked for is resolved by that order; DepthBits
// records the request.
class RenderTexture : public Texture {
public:
    RenderTexture(std::string name, int width, int height, int depthBits = 0)
        : Texture(std::move(name), width, height), depthBits_(depthBits) {}
    bool IsRenderTexture() const override { return true; }
    int DepthBits() const { return depthBits_; }
    // Called by the backend after rendering.
    void StoreReadback(Image pixels) { SetImage(std::move(pixels)); }

    // The part the camera pass of this frame draws into (known once the pass is built) when it
    // clears to transparent; the whole texture otherwise, and before the first pass. Outside it
    // the texture is transparent, so showing it can skip the rest: small effects on a
    // screen-size texture stay cheap.
    const PixelRect& DrawnRect() const { return drawn_; }
    void SetDrawnRect(PixelRect r) { drawn_ = r; }
    // The part that holds pixels on the device (what the last drawn pass covered): clearing
    // it is enough to make the texture transparent again.
    const PixelRect& ContentRect() const { return content_; }
    void SetContentRect(PixelRect r) { content_ = r; }

private:
    int depthBits_ = 0;
    PixelRect drawn_{0, 0, Width(), Height()};
    PixelRect content_{0, 0, Width(), Height()};
};

using RenderTexturePtr = std::shared_ptr<RenderTexture>;

}  // namespace engine
