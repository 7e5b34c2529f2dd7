#pragma once
#include <functional>
#include <string>

#include "engine/Image.h"
#include "engine/Texture.h"

// Pictures drawn in code, once per process, kept in the resource registry under their names.
namespace content::kit {

// The texture registered as name, drawing it with draw when it does not exist yet (and drawing
// it now if it was registered lazily before).
engine::TexturePtr CachedTexture(const std::string& name,
                                 const std::function<engine::Image()>& draw);

// A texture whose picture is drawn the first time something needs it (EnsureDrawn), so looks
// nobody sees (other themes, other characters' faces, every look of a headless run) cost
// nothing.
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

}  // namespace content::kit
