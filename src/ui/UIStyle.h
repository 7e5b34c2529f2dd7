/*
 * Compile-time constants for colours, text sizes and corner radii. As inline constexpr values they
 * can be included in many source files without duplicate definitions, and a changed value reaches
 * its users when they are recompiled.
 */
#pragma once
#include "engine/Color.h"

namespace ui {

// The game's look in one place: soft rounded shapes, the palette and the text sizes.
namespace style {

// Hex colours hold red in the top byte, then green, then blue: 0xFF7A59 is 255, 122, 89. The
// second argument is the alpha, so panels are slightly see-through.
inline constexpr engine::Color kPanel = engine::Color::Hex(0xFFFFFF, 0.92f);
inline constexpr engine::Color kPanelShadow = engine::Color(0.10f, 0.12f, 0.25f, 0.22f);
inline constexpr engine::Color kPrimary = engine::Color::Hex(0xFF7A59);    // coral
inline constexpr engine::Color kSecondary = engine::Color::Hex(0x4FA8E8);  // sky
inline constexpr engine::Color kDisabled = engine::Color::Hex(0xB9BEC7);
inline constexpr engine::Color kText = engine::Color::Hex(0x3A3F55);
inline constexpr engine::Color kTextLight = engine::Color::Hex(0xFFFFFF);
inline constexpr engine::Color kOutline = engine::Color::Hex(0x2A2D45);
inline constexpr engine::Color kTrack = engine::Color::Hex(0xE3E8F2);
inline constexpr engine::Color kGood = engine::Color::Hex(0x7BC86C);
inline constexpr engine::Color kGold = engine::Color::Hex(0xFFC94A);

inline constexpr float kTitleSize = 44;
inline constexpr float kBodySize = 30;
inline constexpr float kSmallSize = 24;
inline constexpr float kPanelRadius = 28;
inline constexpr float kButtonRadius = 22;

}  // namespace style
}  // namespace ui
