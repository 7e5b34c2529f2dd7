#pragma once
#include <string_view>

#include "content/kit/Look.h"
#include "engine/GameObject.h"
#include "ui/UISprite.h"

// Rounded shapes, the white panel, and the full-screen shade that stops touches.
namespace content::kit {

// A rounded rectangle (radius in reference pixels), with the kit's soft shadow if asked.
ui::UISprite* Rounded(std::string_view name, engine::GameObject* parent, float x, float y, float w,
                      float h, engine::Color color, float radius = look::kPanelRadius,
                      bool shadow = false);
// A circle of the given diameter.
ui::UISprite* Disc(std::string_view name, engine::GameObject* parent, float x, float y, float size,
                   engine::Color color);
// The opaque white window with its soft shadow.
ui::UISprite* Panel(std::string_view name, engine::GameObject* parent, float x, float y, float w,
                    float h);
// A full-screen shade that takes every touch, so nothing below it can be pressed.
ui::UISprite* Shade(std::string_view name, engine::GameObject* parent,
                    float alpha = look::kShadeAlpha);
// A dark translucent pill (counters over the sky, the "not enough coins" notice).
ui::UISprite* Pill(std::string_view name, engine::GameObject* parent, float x, float y, float w,
                   float h, engine::Color color = look::kHudPill);

}  // namespace content::kit
