/*
 * Shares code-drawn textures through the resource registry, where the name alone decides identity:
 * when a name is already registered, the draw function passed in is ignored. Lazy textures start
 * as a 1 × 1 image and keep their draw function until EnsureDrawn runs it.
 */
#include "content/kit/LazyTexture.h"

#include "engine/Resources.h"

namespace content::kit {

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
    // Set before drawing, so a nested call made from within draw_ returns at once instead of
    // drawing again.
    drawn_ = true;
    if (draw_) SetImage(draw_());
    // Dropping the function releases whatever it captured.
    draw_ = nullptr;
}

engine::TexturePtr CachedLazyTexture(const std::string& name, std::function<engine::Image()> draw) {
    if (auto existing = engine::Resources::GetTexture(name)) return existing;
    auto texture = std::make_shared<LazyTexture>(name, std::move(draw));
    engine::Resources::AddTexture(name, texture);
    return texture;
}

void EnsureDrawn(const engine::TexturePtr& texture) {
    // The cast gives null for an ordinary texture or a null pointer, so both are simply passed
    // over.
    if (auto* lazy = dynamic_cast<LazyTexture*>(texture.get())) lazy->EnsureDrawn();
}

}  // namespace content::kit
