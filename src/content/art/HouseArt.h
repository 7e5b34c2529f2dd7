#pragma once
#include "engine/Image.h"

namespace content::art {

// The housing scene's house in five stages. Stage k (0..4) belongs to level k + 1 and draws only
// what that level adds, on a transparent width × height picture laid out in one shared frame, so
// the pictures of stages 0..k drawn over each other (in order) give the house at level k + 1:
// 0 a cottage on a grass patch, 1 a side wing with a chimney, 2 a tower with a flag, 3 a garden
// with a fence, a tree and flowers, 4 bunting, balloons and a golden star.
constexpr int kHouseStageCount = 5;
engine::Image DrawHouseStage(int stage, int width, int height);
// Stages 0 .. level - 1 together (level 1..5, clamped).
engine::Image DrawHouse(int level, int width, int height);

}  // namespace content::art
