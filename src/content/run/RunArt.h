#pragma once
#include "content/art/CharacterArt.h"
#include "content/kit/LazyTexture.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

// The small view components the run's templates share: renderers that draw their lazy textures
// (content/kit/LazyTexture.h) just before their first render, and the flat character's facing.
namespace content::run {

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

// The run's picture of a character in a pose (lazy, shared by everyone who draws it: the
// player's models and the ghost).
engine::TexturePtr CharacterPicture(int type, content::art::CharacterPose pose);

// World units of the run: block thickness and pixels per unit of the run's textures.
constexpr float kBlockThickness = 0.5f;
constexpr int kRunPixelsPerUnit = 100;

}  // namespace content::run
