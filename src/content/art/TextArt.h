#pragma once
#include <string_view>

#include "engine/Color.h"
#include "engine/Image.h"

namespace content::art {

// The game's "hero" lettering for the big numbers and shouts of the run screen (the height
// "12.12M", " + 5", "3" "2" "1" "GO", "12 COMBO", "FEVER", "BEST"): heavy rounded strokes, white
// with a dark outline and a soft drop shadow, readable on every theme. Digits, A-Z (lower case is
// drawn as upper case), space and . , ! ? + - / : ' are drawn; anything else is a space.
//
// The picture is exactly `height` pixels high and as wide as the text needs.
engine::Image DrawHeroText(std::string_view text, int height,
                           engine::Color fill = engine::Color::Hex(0xFFFFFF),
                           engine::Color outline = engine::Color::Hex(0x3A2A3E));
// The width DrawHeroText gives for this text and height.
int HeroTextWidth(std::string_view text, int height);

}  // namespace content::art
