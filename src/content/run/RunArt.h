#pragma once
#include <functional>
#include <string>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Texture.h"

// Textures of the run's objects, drawn once per process on first use and kept in the resource
// registry under their names, and the small view components the run's templates share.
namespace content::run {

// The texture registered as name, drawing it with draw when it does not exist yet.
engine::TexturePtr CachedTexture(const std::string& name,
                                 const std::function<engine::Image()>& draw);

// Gives the sprite renderer of its object a cached texture when the object is first activated,
// so the looks nobody sees (other themes, other characters) are never drawn.
class LazySprite : public engine::Behaviour {
public:
    std::string textureName;
    std::function<engine::Image()> draw;
    void Awake() override;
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
