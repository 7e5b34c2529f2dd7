/*
 * Turns scores and achievement data into what the screens display: a height text, the platform id
 * behind a distance, and a term with its values filled in. The functions keep no state apart from
 * one constant table, built on first use.
 */
#include "content/gameservices/GameServicesText.h"

#include "data/HeightFormat.h"
#include "online/GPGSIds.h"

namespace content::gameservices {

std::string MetresText(std::int64_t millimetres) {
    // The game reports the hundredths it shows; a score from elsewhere is cut to them.
    return HeightFormat::TextOfHundredths(millimetres / 10, " m");
}

const std::string& DistanceAchievement::Id() const {
    // 400 has no case of its own: it takes the default branch, as would a distance outside the
    // table.
    switch (metres) {
        case 100:
            return GPGSIds::achievement_100_meter();
        case 200:
            return GPGSIds::achievement_200_meter();
        case 300:
            return GPGSIds::achievement_300_meter();
        default:
            return GPGSIds::achievement_400_meter();
    }
}

const std::array<DistanceAchievement, 4>& DistanceAchievements() {
    static const std::array<DistanceAchievement, 4> list{{
        {100, "GS_Ach100_Name", "GS_Ach100_Desc"},
        {200, "GS_Ach200_Name", "GS_Ach200_Desc"},
        {300, "GS_Ach300_Name", "GS_Ach300_Desc"},
        {400, "GS_Ach400_Name", "GS_Ach400_Desc"},
    }};
    return list;
}

std::string FormatTerm(std::string text, const std::string& a, const std::string& b) {
    // A marker is three characters long, hence the 3, and only its first occurrence is replaced:
    // "{0}/{1}" with "2" and "4" gives "2/4". An empty b erases "{1}".
    auto put = [&text](const char* mark, const std::string& value) {
        if (auto at = text.find(mark); at != std::string::npos) text.replace(at, 3, value);
    };
    put("{0}", a);
    put("{1}", b);
    return text;
}

}  // namespace content::gameservices
