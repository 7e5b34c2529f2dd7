#pragma once
// Only for the settings readers: it brings toml++ in.
#include <toml++/toml.h>

#include "BoardSettings.h"

namespace server {

// Reads the [board] table of a settings file (absent: nothing changes). Throws
// std::runtime_error naming the bad key.
void ApplyBoardToml(const toml::node_view<const toml::node>& board, BoardSettings& s);

}  // namespace server
