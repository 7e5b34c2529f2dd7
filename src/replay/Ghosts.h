#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "replay/GhostTrack.h"

namespace replay {

// Which run a run is raced against: a run chosen to race (a shared board's entry, with its
// player's name), else the player's best run that this build can show, while the option is on.
// A replay that cannot be raced (damaged, another build's) is left out with a debug line.
class Ghosts {
public:
    static constexpr const char* kOptionKey = "GhostOnOff";  // 1/0, on when absent

    struct Ghost {
        GhostTrack track;
        std::string name;  // "" for the player's own best
    };

    // The lobby's "Ghost: On/Off" (a preference, kept).
    static bool Enabled();
    static void SetEnabled(bool on);

    // The next run that begins races this replay (and every later run of its scene, retries
    // too), whatever the option says. False (and nothing changes) when it cannot be raced.
    static bool Race(std::span<const uint8_t> bytes, std::string name);
    // A beginning run takes the race, if there is one: the scenes after it do not race it.
    static std::optional<Ghost> TakeRace();
    static void ClearRace();

    // The player's best run this build can show, or null (option off, no stored runs, none of
    // this build).
    static std::optional<Ghost> Best();
};

}  // namespace replay
