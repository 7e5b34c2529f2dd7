#pragma once
#include <string_view>

#include "engine/GameObject.h"
#include "ui/UISprite.h"

namespace content::kit {

// One entry of a list (a leaderboard row, an achievement, a shop item, a character card): a
// rounded, outlined card; highlighted marks the player's own or a selected one. Lay the
// entry's parts under it.
ui::UISprite* ListEntry(std::string_view name, engine::GameObject* parent, float x, float y,
                        float w, float h, bool highlighted = false);
// Marks an entry as highlighted (selected) or not.
void HighlightEntry(ui::UISprite* entry, bool highlighted);

}  // namespace content::kit
