#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace server {

// What is wrong with a player's name for the boards, or nothing: 1 to 16 characters (code
// points) of valid UTF-8, each printable — no control characters, no invisible or
// direction-changing format characters (they let one name pass for another), no
// noncharacters — and no leading or trailing space.
std::optional<std::string> PlayerNameProblem(std::string_view name);

}  // namespace server
