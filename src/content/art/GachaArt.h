#pragma once
#include "engine/Image.h"

namespace content::art {

// The gacha view's pictures, each on a transparent size × size square: the big gift's body and
// its lid (apart, so the lid can fly off) and the fan of light rays behind the reveal.
engine::Image DrawGachaBody(int size);
engine::Image DrawGachaLid(int size);
engine::Image DrawGachaRays(int size);

}  // namespace content::art
