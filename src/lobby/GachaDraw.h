#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "data/ELobyCharacterType.h"

// One gacha draw: coins from the weighted prize table, or a character for sale that is not
// owned yet. The very first draw goes for a character; later ones for coins 85 times in 100.
class GachaDraw {
public:
    // The draws a gacha makes; the engine's random source unless a test replaces it.
    struct RandomSource {
        std::function<int(int min, int maxExclusive)> Integer;
        std::function<float(float min, float maxInclusive)> Real;
        static RandomSource Engine();
    };
    struct Result {
        int coins = 0;                                // paid when no character is drawn
        std::optional<ELobyCharacterType> character;  // the character drawn
    };

    // Characters for sale whose ownership flag is not 1, in type order.
    static std::vector<ELobyCharacterType> Candidates();
    // Makes the draw; marks "IsFirstGacha" at the first one. Neither presents the reward nor
    // counts the draw.
    static Result Draw(const RandomSource& random = RandomSource::Engine());
};
