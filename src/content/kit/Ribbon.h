#pragma once
#include <string_view>

#include "engine/GameObject.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

// The coral title ribbon across the top edge of a window. Its title keeps to one line inside
// the ribbon in every language: a long translation shrinks rather than run over the ribbon's
// ends (white on the white window).
namespace content::kit {

struct Ribbon {
    ui::UISprite* band = nullptr;  // "Ribbon"
    ui::UILabel* title = nullptr;  // "Title"
};

// A ribbon w wide centred at (x, y) under parent, showing term (text until the term fills it);
// depth is the band's, the title draws one above.
Ribbon TitleRibbon(engine::GameObject* parent, float x, float y, float w, std::string_view term,
                   std::string_view text = {}, int depth = 2);
// The room a ribbon w wide leaves its title (its rounded ends stay clear).
float RibbonTextWidth(float w);

}  // namespace content::kit
