#pragma once
#include <string_view>
#include <vector>

// The names of the game-services screens that their builder and their layout (both in
// GameServicesScreen) spell, and the preview scenes that show them: one spelling, so a typo
// cannot silently skip a step.
namespace gameservices_names {

inline constexpr std::string_view kLeaderboardPreviewScene = "GameServicesPreview";
inline constexpr std::string_view kAchievementsPreviewScene = "GameServicesPreviewAchievements";

inline constexpr std::string_view kUiRoot = "UI Root";
inline constexpr std::string_view kPopup = "Popup";
inline constexpr std::string_view kWindow = "Window";
// Under the window: what the layout places at its edges, and where the entries go.
inline constexpr std::string_view kIcon = "Icon";
inline constexpr std::string_view kTitle = "Title";
inline constexpr std::string_view kHeadings = "Headings";
inline constexpr std::string_view kRows = "Rows";
// Under the achievements' headings: how many are unlocked.
inline constexpr std::string_view kSummary = "Summary";

// Every path (child by child from the screen's object) that the screen looks up.
inline std::vector<std::vector<std::string_view>> LookedUp(bool achievements) {
    std::vector<std::vector<std::string_view>> paths;
    for (std::string_view under : {kIcon, kTitle, kHeadings, kRows})
        paths.push_back({kUiRoot, kPopup, kWindow, under});
    if (achievements) paths.push_back({kUiRoot, kPopup, kWindow, kHeadings, kSummary});
    return paths;
}

}  // namespace gameservices_names
