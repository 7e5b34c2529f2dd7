#pragma once

namespace replay {

// Which simulation recorded a replay: "<format>-<16 hex digits>", the digits a hash of the
// simulation's sources and tables (cmake/HashSources.cmake). Every build of the same tree gives
// the same id; any change to the simulation's code or tables gives another.
const char* BuildId();

}  // namespace replay
