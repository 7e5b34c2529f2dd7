#include "content/run/RunArt.h"

#include <cmath>

#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/render/SpriteRenderer.h"

namespace content::run {

engine::TexturePtr CachedTexture(const std::string& name,
                                 const std::function<engine::Image()>& draw) {
    if (auto existing = engine::Resources::GetTexture(name)) return existing;
    auto texture = std::make_shared<engine::Texture>(name, draw ? draw() : engine::Image(1, 1));
    engine::Resources::AddTexture(name, texture);
    return texture;
}

void LazySprite::Awake() {
    if (auto* sprite = GetComponent<engine::SpriteRenderer>(); sprite && !sprite->GetTexture()) {
        sprite->SetTexture(CachedTexture(textureName, draw));
    }
}

void FacingSprite::LateUpdate() {
    auto& t = transform();
    float yaw = t.LocalEulerAngles().y;
    float s = std::sin(yaw * 3.14159265f / 180.0f);
    if (s > 0.01f) facingRight_ = true;
    if (s < -0.01f) facingRight_ = false;
    t.SetLocalRotation(engine::Quaternion::Identity());
    for (auto* sprite : gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true)) {
        sprite->SetFlipX(!facingRight_);
    }
}

}  // namespace content::run
