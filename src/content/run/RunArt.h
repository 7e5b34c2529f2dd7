#pragma once
#include <functional>
#include <string>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Texture.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

// Textures of the run's objects, drawn once per process on first use and kept in the resource
// registry under their names, and the small view components the run's templates share.
namespace content::run {

// The texture registered as name, drawing it with draw when it does not exist yet.
engine::TexturePtr CachedTexture(const std::string& name,
                                 const std::function<engine::Image()>& draw);

// A texture whose picture is drawn the first time something draws it (EnsureDrawn), so looks
// nobody sees (other themes, other characters, every look of a headless run) cost nothing.
class LazyTexture : public engine::Texture {
public:
    LazyTexture(std::string name, std::function<engine::Image()> draw);
    void EnsureDrawn();
    bool Drawn() const { return drawn_; }

private:
    std::function<engine::Image()> draw_;
    bool drawn_ = false;
};
// The lazy texture registered as name (made, not drawn, on first request).
engine::TexturePtr CachedLazyTexture(const std::string& name, std::function<engine::Image()> draw);
// Draws texture now if it is a lazy one that has not been drawn.
void EnsureDrawn(const engine::TexturePtr& texture);

// A sprite renderer that draws its lazy texture just before its first render.
class LazySpriteRenderer : public engine::SpriteRenderer {
public:
    void Render(engine::RenderContext& context) override;
};

// The background quad's renderer: draws the lazy themes of its material before rendering.
class LazyQuadRenderer : public engine::QuadRenderer {
public:
    void Render(engine::RenderContext& context) override;
};

// Faces a flat character the way its model is turned: the run turns the model by a yaw of
// ±90 degrees with the walking direction; this keeps the model flat to the camera and mirrors
// its sprites instead (a yaw of 180, the fever spin, keeps the last facing).
class FacingSprite : public engine::Behaviour {
public:
    void LateUpdate() override;
    bool FacingRight() const { return facingRight_; }

private:
    bool facingRight_ = true;
};

// Layout of one block of a chunk template: centre x, top y and width in chunk units.
struct BlockSpec {
    float x;
    float top;
    float width;
};

// World units of the run: block thickness and pixels per unit of the run's textures.
constexpr float kBlockThickness = 0.5f;
constexpr int kRunPixelsPerUnit = 100;

}  // namespace content::run
