#pragma once
#include <cstdint>
#include <vector>

#include "replay/ReplayViewer.h"

namespace content::replay {

// Opens the replay viewer on these bytes, or says in a notice why this replay cannot be
// watched (damaged, another format version, another version of the game); false then.
bool Watch(std::vector<uint8_t> bytes, ::replay::ReplayViewer::From from);

}  // namespace content::replay
