#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "content/art/ItemArt.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"
#include "ui/UITexture.h"

// The few widgets the game-services screens are made of, in the game's look.
namespace content::gameservices::kit {

inline constexpr engine::Color kMuted = engine::Color::Hex(0x8A90A6);
inline constexpr engine::Color kRowTint = engine::Color::Hex(0xF4F7FC);
inline constexpr engine::Color kRowHighlight = engine::Color::Hex(0xFFF1EA);

engine::GameObject* Node(std::string_view name, engine::GameObject* parent, float x = 0,
                         float y = 0);
ui::UISprite* Rounded(std::string_view name, engine::GameObject* parent, float x, float y, float w,
                      float h, engine::Color color, float radius, int depth);
// The white 92 % panel with its soft shadow.
ui::UISprite* Panel(std::string_view name, engine::GameObject* parent, float x, float y, float w,
                    float h);
// A full-screen shade that takes every touch, so nothing below it can be pressed.
ui::UISprite* Blocker(std::string_view name, engine::GameObject* parent);
ui::UILabel* Label(std::string_view name, engine::GameObject* parent, float x, float y,
                   std::string_view text, float size, engine::Color color,
                   ui::Pivot pivot = ui::Pivot::Center, bool bold = false);
// A label showing a localisation term (and following language changes).
ui::UILabel* Term(std::string_view name, engine::GameObject* parent, float x, float y,
                  std::string_view key, float size, engine::Color color,
                  ui::Pivot pivot = ui::Pivot::Center, bool bold = false);
ui::UITexture* Icon(std::string_view name, engine::GameObject* parent, float x, float y, float size,
                    content::art::Icon icon, int depth);
// A coral (primary) or sky (secondary) button with a localised caption.
engine::GameObject* Button(std::string_view name, engine::GameObject* parent, float x, float y,
                           float w, float h, bool primary, std::string_view captionKey,
                           std::function<void()> click);
// A round button carrying an icon.
engine::GameObject* RoundButton(std::string_view name, engine::GameObject* parent, float x, float y,
                                float size, content::art::Icon icon, std::function<void()> click);

}  // namespace content::gameservices::kit
