#pragma once
#include "engine/Image.h"

namespace content::art {

// The studio's mark for the logo scene: a round coral badge holding a white paw print whose
// toes climb like steps, with a little star above the top toe.
engine::Image DrawStudioMark(int size);

}  // namespace content::art
