#pragma once
#include <array>
#include <cstdint>
#include <string>

// What the platform's own screens say: heights from the leaderboard's millimetres, the four
// distance achievements and their terms.
namespace content::gameservices {

// Millimetres as metres with at most two decimals, cut (not rounded) so a score never reads
// higher than it is, trailing zeros dropped: 87250 -> "87.25 m", 100000 -> "100 m".
std::string MetresText(std::int64_t millimetres);

struct DistanceAchievement {
    int metres;
    const char* nameKey;         // localisation term of its name
    const char* descriptionKey;  // and of what it asks for
    // The platform id (a setting).
    const std::string& Id() const;
};
const std::array<DistanceAchievement, 4>& DistanceAchievements();

// "{0}"-style placeholders of a term replaced in order.
std::string FormatTerm(std::string text, const std::string& a, const std::string& b = {});

}  // namespace content::gameservices
