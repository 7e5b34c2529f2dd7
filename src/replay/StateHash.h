#pragma once
#include <cstdint>

// A digest of the run's simulation as it stands: the run manager (scroll, level, themes, fire
// ball), the player (place, velocities, state, height, coins, macarons, combo and fever), every
// chunk with its blocks, falling blocks and collectibles (places, spins, flags), the saucer and
// the gameplay random source. Presentation (the screen, effects, sound, the ghost, the clock)
// is left out, so two runs that agree on it simulated the same thing. Object ids never enter:
// a reference counts as the place of what it refers to.
namespace replay {

uint64_t StateHash();

}  // namespace replay
