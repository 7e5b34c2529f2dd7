/*
 * Decides one gacha draw and returns the result for the caller to pay and show. Draw settles on
 * coins or a character, then picks among the characters not owned yet; when none is left it gives
 * coins instead, even at the first draw.
 */
#include "lobby/GachaDraw.h"

#include <algorithm>
#include <string>

#include "data/DataManager.h"
#include "data/Util.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"

GachaDraw::RandomSource GachaDraw::RandomSource::Engine() {
    return {[](int min, int max) { return engine::Random::Range(min, max); },
            [](float min, float max) { return engine::Random::Range(min, max); }};
}

std::vector<ELobyCharacterType> GachaDraw::Candidates() {
    std::vector<ELobyCharacterType> out;
    for (int t = 0; t < int(ELobyCharacterType::Max); ++t) {
        auto type = ELobyCharacterType(t);
        if (DataManager::IsNotForSaleCharacter(type)) continue;
        if (Util::GetPrefsValueInt("Has" + std::string(ToString(type))) != 1) out.push_back(type);
    }
    return out;
}

GachaDraw::Result GachaDraw::Draw(const RandomSource& random) {
    int a = random.Integer(0, 100);
    bool coins = false;
    if (engine::PlayerPrefs::HasKey("IsFirstGacha")) {
        // The roll runs from 0 to 99, so 0 to 84 give coins and 85 to 99 try for a character.
        coins = a < 85;
    } else {
        Util::SetPrefsValueInt("IsFirstGacha", 1);
    }
    std::vector<ELobyCharacterType> candidates = Candidates();
    Result result;
    if (coins || candidates.empty()) {
        result.coins = Util::CoinPrizeForDraw(random.Real(0.0f, 100.0f));
    } else {
        int pick = random.Integer(0, int(candidates.size()));
        // With 3 candidates the pick is 0 to 2; the clamp keeps the index inside the list if a
        // replaced source returns its upper bound.
        result.character = candidates[size_t(std::clamp(pick, 0, int(candidates.size()) - 1))];
    }
    return result;
}
