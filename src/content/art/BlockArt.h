#pragma once
#include "engine/Color.h"
#include "engine/Image.h"

namespace content::art {

// Background themes, in the run's order; block look i belongs to theme i.
enum class Theme : int { Meadow = 0, Candy, Sunset, StarryNight, Space, CloudCastle };
constexpr int kThemeCount = 6;
// The seventh block look, shown on ice blocks whatever the theme.
constexpr int kIceLook = 6;
constexpr int kBlockLookCount = 7;

// A platform block of the look (0..5 theme, 6 ice) filling width × height pixels: rounded ends,
// a dark outline and a cap on top; the pattern between the ends repeats every
// BlockPatternPeriod(height) pixels counted from the centre, so the middle may be stretched by
// whole periods. Out-of-range looks draw the meadow look.
// edgeZone > 0 marks that many pixels at each end, subtly, as where an edge jump starts: a
// lighter cap and a dotted seam (so the mark does not rest on colour alone).
engine::Image DrawBlock(int look, int width, int height, float edgeZone = 0);
int BlockPatternPeriod(int height);
// The body colour of a look (what the middle of the block shows).
engine::Color BlockBodyColor(int look);

}  // namespace content::art
