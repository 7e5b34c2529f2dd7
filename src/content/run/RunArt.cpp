#include "content/run/RunArt.h"

#include <cmath>

#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/render/SpriteRenderer.h"

namespace content::run {

engine::TexturePtr CachedTexture(const std::string& name,
                                 const std::function<engine::Image()>& draw) {
    if (auto existing = engine::Resources::GetTexture(name)) {
        EnsureDrawn(existing);  // wanted now: one registered lazily before is drawn
        return existing;
    }
    auto texture = std::make_shared<engine::Texture>(name, draw ? draw() : engine::Image(1, 1));
    engine::Resources::AddTexture(name, texture);
    return texture;
}

LazyTexture::LazyTexture(std::string name, std::function<engine::Image()> draw)
    : engine::Texture(std::move(name), engine::Image(1, 1)), draw_(std::move(draw)) {}

void LazyTexture::EnsureDrawn() {
    if (drawn_) return;
    drawn_ = true;
    if (draw_) SetImage(draw_());
    draw_ = nullptr;
}

engine::TexturePtr CachedLazyTexture(const std::string& name, std::function<engine::Image()> draw) {
    if (auto existing = engine::Resources::GetTexture(name)) return existing;
    auto texture = std::make_shared<LazyTexture>(name, std::move(draw));
    engine::Resources::AddTexture(name, texture);
    return texture;
}

void EnsureDrawn(const engine::TexturePtr& texture) {
    if (auto* lazy = dynamic_cast<LazyTexture*>(texture.get())) lazy->EnsureDrawn();
}

void LazySpriteRenderer::Render(engine::RenderContext& context) {
    EnsureDrawn(GetTexture());
    engine::SpriteRenderer::Render(context);
}

void LazyQuadRenderer::Render(engine::RenderContext& context) {
    auto& material = GetMaterial();
    EnsureDrawn(material.GetTexture("_MainTex"));
    EnsureDrawn(material.GetTexture("_BlendTex"));
    engine::QuadRenderer::Render(context);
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
