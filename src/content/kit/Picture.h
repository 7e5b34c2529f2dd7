#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "content/art/ItemArt.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "ui/UITexture.h"

// Pictures on screens: drawn once per process under a name, the lazy ones only when their
// object is first shown.
namespace content::kit {

// Draws the lazy texture of the UI texture on its object at its first activation.
class LazyPicture : public engine::Behaviour {
public:
    void Awake() override;
};

// A w × h picture of the texture called textureName, drawn by draw on first use; lazy defers
// the drawing until the picture is first shown.
ui::UITexture* Picture(std::string_view name, engine::GameObject* parent, float x, float y, float w,
                       float h, const std::string& textureName, std::function<engine::Image()> draw,
                       bool lazy = false);
// One of the game's icons, size × size.
ui::UITexture* IconPicture(std::string_view name, engine::GameObject* parent, float x, float y,
                           float size, content::art::Icon icon);

}  // namespace content::kit
