#pragma once
#include "engine/Color.h"
#include "engine/Image.h"

namespace content::art {

// The screens' palette.
namespace ui_palette {
constexpr engine::Color kPanel = engine::Color::Hex(0xFFFFFF, 0.92f);
constexpr engine::Color kPrimary = engine::Color::Hex(0xFF7A59);    // coral
constexpr engine::Color kSecondary = engine::Color::Hex(0x4FA8E8);  // sky
constexpr engine::Color kDisabled = engine::Color::Hex(0xB9BEC7);
constexpr engine::Color kText = engine::Color::Hex(0x3A2A3E);
constexpr engine::Color kGold = engine::Color::Hex(0xFFC83D);
constexpr engine::Color kFever = engine::Color::Hex(0xFF5FA2);
}  // namespace ui_palette

enum class ButtonStyle { Primary, Secondary, Disabled };

// Pixels of soft shadow around a panel or button drawn at this size; the body is the image inset
// by this margin on the left, right and top, and by 1.5 times it at the bottom.
int UiShadowMargin(int width, int height);

// A white panel at 92 % opacity with rounded corners and a soft shadow.
engine::Image DrawPanel(int width, int height, int radius = 24);
// A rounded button in the style's colour with a lighter top, a darker lip and a soft shadow;
// pressed sinks it onto its lip.
engine::Image DrawButton(int width, int height, ButtonStyle style, bool pressed = false,
                         int radius = 24);
// Round button of one colour (for icon buttons).
engine::Image DrawRoundButton(int size, engine::Color color);
// Gauge track (dark, inset) and its fill (a bright bar for the slider's filled part; glowing
// adds a bright rim for the fever).
engine::Image DrawGaugeBack(int width, int height);
engine::Image DrawGaugeFill(int width, int height, engine::Color color = ui_palette::kFever,
                            bool glowing = false);
// A ring frame for the fever face, with a glow.
engine::Image DrawFaceFrame(int size, engine::Color color = ui_palette::kGold);
// A small round badge (counts, "NEW").
engine::Image DrawBadge(int size, engine::Color color = engine::Color::Hex(0xFF4D6A));

// The game's emblem for the logo and login screens: a little staircase of blocks of every theme
// with a cat jumping off the top, under a star.
engine::Image DrawLogoEmblem(int size);

}  // namespace content::art
