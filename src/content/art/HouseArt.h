#pragma once
#include "engine/Image.h"

namespace content::art {

// The housing scene's house in five stages, one per level, growing from a hut to a small manor.
// Stage k (0..4) belongs to level k + 1 and is an overlay on a transparent width × height picture
// laid out in one shared frame: drawn over the stages before it (in order) it gives the house at
// level k + 1. A stage may cover what came before (the cottage hides the hut):
// 0 a wooden hut with a straw roof on a grass patch, 1 a plastered cottage with a tiled roof and
// a smoking chimney, 2 a two-storey house with a slate roof and a side wing, 3 a round tower with
// a flag, a fence, a tree and flowers, 4 the manor: a second wing, a pillared porch with steps,
// gold trim, lanterns and a golden weathervane star.
constexpr int kHouseStageCount = 5;
engine::Image DrawHouseStage(int stage, int width, int height);
// Stages 0 .. level - 1 together (level 1..5, clamped).
engine::Image DrawHouse(int level, int width, int height);
// The burst shown when a level is bought: a soft golden glow with a ring of sparkles and stars
// on a transparent size × size picture.
engine::Image DrawLevelUpBurst(int size);

}  // namespace content::art
