#pragma once
#include "engine/Color.h"
#include "ui/UIStyle.h"

// The look of every screen in one place: the palette, corner radii, text sizes and motion
// times the kit's widgets are drawn with. The toolkit's base palette (ui::style) is reused, so
// a widget of the toolkit and a widget of the kit never disagree.
namespace content::kit::look {

using engine::Color;

// Palette.
inline constexpr Color kPanel = ui::style::kPanel;  // white at 92 %: plates over the screen
// A window's body (popups, notices, lists) is opaque: the screen behind must not show through
// its rows and text.
inline constexpr Color kWindow = Color::White();
inline constexpr Color kPanelShadow = ui::style::kPanelShadow;
inline constexpr Color kPrimary = ui::style::kPrimary;      // coral
inline constexpr Color kSecondary = ui::style::kSecondary;  // sky
inline constexpr Color kDisabled = ui::style::kDisabled;
inline constexpr Color kGold = ui::style::kGold;
inline constexpr Color kGood = ui::style::kGood;
inline constexpr Color kText = ui::style::kText;
inline constexpr Color kTextLight = ui::style::kTextLight;
inline constexpr Color kOutline = ui::style::kOutline;
inline constexpr Color kTrack = ui::style::kTrack;
inline constexpr Color kMuted = Color::Hex(0x8A90A6);
inline constexpr Color kPlain = Color::Hex(0xEEF1F7);  // the quiet button ("No thanks")
inline constexpr Color kRowTint = Color::Hex(0xF4F7FC);
inline constexpr Color kRowHighlight = Color::Hex(0xFFF1EA);
inline constexpr Color kRowOutline = Color::Hex(0xE1E6F0);
inline constexpr Color kShade = Color(0.10f, 0.11f, 0.22f, 1);
inline constexpr Color kHudPill = Color(0.12f, 0.13f, 0.25f, 0.38f);  // counters over the sky
inline constexpr Color kToast = Color::Hex(0x2A2D45);                 // opaque: it sits over text
inline constexpr Color kButtonShadow = Color(0.10f, 0.10f, 0.20f, 0.25f);
inline constexpr Color kCaptionShadow = Color(0, 0, 0, 0.22f);

// Shade strengths: a popup over a running game, a modal window that must be answered.
inline constexpr float kShadeAlpha = 0.45f;
inline constexpr float kModalShadeAlpha = 0.55f;

// Text sizes (reference pixels).
inline constexpr float kTitleSize = ui::style::kTitleSize;  // 44
inline constexpr float kBodySize = ui::style::kBodySize;    // 30
inline constexpr float kSmallSize = ui::style::kSmallSize;  // 24
inline constexpr float kButtonSize = 34;

// Corner radii.
inline constexpr float kPanelRadius = ui::style::kPanelRadius;    // 28
inline constexpr float kButtonRadius = ui::style::kButtonRadius;  // 22
inline constexpr float kRowRadius = 22;

// Outline of the heavy run-screen numbers.
inline constexpr float kHeroOutline = 4;

// Motion (seconds, real time).
inline constexpr float kPopupFadeIn = 0.2f;
inline constexpr float kPopupFadeOut = 0.15f;
inline constexpr float kPopupStartScale = 0.9f;
inline constexpr float kToastSeconds = 2.4f;

}  // namespace content::kit::look
