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
    Texture(std::string name, Image image) : name_(std::move(name)), image_(std::move(image)) {}
    virtual ~Texture() = default;

    const std::string& Name() const { return name_; }
    int Width() const { return image_.Width(); }
    int Height() const { return image_.Height(); }
    const Image& GetImage() const { return image_; }
    // Replaces the pixels (the backend re-uploads on the next draw).
    void SetImage(Image image) {
        image_ = std::move(image);
        ++version_;
    }
    uint64_t Version() const { return version_; }
    FilterMode Filter() const { return filter_; }
    void SetFilter(FilterMode f) { filter_ = f; }
    virtual bool IsRenderTexture() const { return false; }

protected:
    Image& MutableImage() {
        ++version_;
        return image_;
    }

private:
    std::string name_;
    Image image_;
    uint64_t version_ = 1;
    FilterMode filter_ = FilterMode::Bilinear;
};

using TexturePtr = std::shared_ptr<Texture>;

// A texture that a camera renders into. After the camera has drawn, its pixels are read back
// into the image (ReadPixels), so UI texture views and PNG capture see the result.
class RenderTexture : public Texture {
public:
    RenderTexture(std::string name, int width, int height)
        : Texture(std::move(name), Image(width, height)) {}
    bool IsRenderTexture() const override { return true; }
    // Called by the backend after rendering.
    void StoreReadback(Image pixels) { SetImage(std::move(pixels)); }
};

using RenderTexturePtr = std::shared_ptr<RenderTexture>;

}  // namespace engine
