#pragma once
#include "engine/Image.h"

// Pictures of the lobby: the little stage behind each character preview, the selection arrow
// over the centred entry, the globe of the language control and the gift of the bonus box.
namespace content::art {

// A soft sky-to-meadow backdrop with a floor spot for the character to stand on; `hue` (0..25)
// varies the sky a little per character.
engine::Image DrawPreviewStage(int size, int hue);
// A rounded triangle pointing down.
engine::Image DrawSelectArrow(int size);
engine::Image DrawGlobe(int size);
engine::Image DrawGift(int size);
// A house with a heart window (the housing control).
engine::Image DrawHouseIcon(int size);

}  // namespace content::art
