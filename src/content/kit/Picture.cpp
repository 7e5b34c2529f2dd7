/*
 * Puts named, cached textures on screen objects, drawn either right away or when the object first
 * wakes. In the lazy case a LazyPicture beside the UI texture has the drawing done from its Awake.
 */
#include "content/kit/Picture.h"

#include "content/kit/LazyTexture.h"
#include "content/kit/Node.h"

namespace content::kit {

void LazyPicture::Awake() {
    if (auto* texture = GetComponent<ui::UITexture>()) EnsureDrawn(texture->MainTexture());
}

ui::UITexture* Picture(std::string_view name, engine::GameObject* parent, float x, float y, float w,
                       float h, const std::string& textureName, std::function<engine::Image()> draw,
                       bool lazy) {
    auto* t = Node(name, parent, x, y)->AddComponent<ui::UITexture>();
    t->SetSize(w, h);
    if (lazy) {
        t->SetMainTexture(CachedLazyTexture(textureName, std::move(draw)));
        // Added after the texture is set, because Awake can run as soon as the component is added
        // and reads the texture then.
        t->gameObject().AddComponent<LazyPicture>();
    } else {
        t->SetMainTexture(CachedTexture(textureName, draw));
    }
    return t;
}

ui::UITexture* IconPicture(std::string_view name, engine::GameObject* parent, float x, float y,
                           float size, content::art::Icon icon) {
    // Drawn at a size that stays crisp on the largest use.
    std::string key = std::string("ui/icon/") + content::art::IconName(icon);
    // The key holds the icon but not the size, so uses at different sizes share one 128-pixel
    // drawing.
    return Picture(name, parent, x, y, size, size, key,
                   [icon] { return content::art::DrawIcon(icon, 128); });
}

}  // namespace content::kit
