#pragma once
#include "engine/Color.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"
#include "engine/animation/IColorTarget.h"

namespace engine {

// A textured (or, without a texture, solid) rectangle in the object's local XY plane, facing
// the camera. Size is in world units before the transform's scale; a zero size takes the
// texture's pixel size at kPixelsPerUnit. The pivot is the point of the rectangle at the
// object's origin, (0, 0) bottom-left to (1, 1) top-right.
class SpriteRenderer : public Renderer, public IColorTarget {
public:
    static constexpr float kPixelsPerUnit = 100;

    const TexturePtr& GetTexture() const { return texture_; }
    void SetTexture(TexturePtr texture) { texture_ = std::move(texture); }
    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    Vector2 Size() const;
    void SetSize(Vector2 size) { size_ = size; }
    Vector2 Pivot() const { return pivot_; }
    void SetPivot(Vector2 pivot) { pivot_ = pivot; }
    bool FlipX() const { return flipX_; }
    void SetFlipX(bool f) { flipX_ = f; }
    bool FlipY() const { return flipY_; }
    void SetFlipY(bool f) { flipY_ = f; }
    bool Additive() const { return additive_; }
    void SetAdditive(bool a) { additive_ = a; }
    // Part of the texture shown, in image UV (0,0 top-left .. 1,1 bottom-right): atlas cells.
    void SetUvRect(Vector2 min, Vector2 max) {
        uvMin_ = min;
        uvMax_ = max;
    }

    Color GetAnimatedColor() const override { return color_; }
    void SetAnimatedColor(Color c) override { color_ = c; }

    Bounds GetBounds() const override;
    void Render(RenderContext& context) override;

private:
    void LocalRect(float& x0, float& y0, float& x1, float& y1) const;

    TexturePtr texture_;
    Color color_ = Color::White();
    Vector2 size_{0, 0};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 uvMin_{0, 0}, uvMax_{1, 1};
    bool flipX_ = false;
    bool flipY_ = false;
    bool additive_ = false;
};

}  // namespace engine
