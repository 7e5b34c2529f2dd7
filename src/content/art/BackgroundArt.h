#pragma once
#include "engine/Color.h"
#include "engine/Image.h"

namespace content::art {

// A background theme (0..5, see Theme) of width × height pixels.
//
// verticalTile = false: the sky runs from the theme's top colour (row 0) to its bottom colour
// (last row); use it as a still screen backdrop (720 × 1280, or 360 × 640 scaled up).
//
// verticalTile = true: a picture that repeats seamlessly top to bottom for the run's scrolling
// background quad. The sky goes top colour → bottom colour → top colour over its height, so a
// quad that shows half of the texture's height (texture scale 0.5 in y) starts out showing the
// theme's top-to-bottom sky and stays seamless as the offset scrolls. Recommended 360 × 1280
// (half resolution of two 720 × 1280 screens).
engine::Image DrawBackground(int theme, int width, int height, bool verticalTile = false);

// A still screen backdrop for menus (lobby, housing, boot screens): the theme's sky as
// DrawBackground(theme, width, height) with ground scenery along the bottom quarter (hills,
// candy hills with lollipops, cliffs, night hills with lit windows, a planet's horizon, a cloud
// bank).
engine::Image DrawBackdrop(int theme, int width, int height);

// Sky colours of a theme (top, bottom).
engine::Color SkyTopColor(int theme);
engine::Color SkyBottomColor(int theme);

}  // namespace content::art
