#pragma once
#include <string>
#include <string_view>

// The player's language, kept across restarts in the preference key "LobbyLanguage". Until the
// player chooses one, the game follows the system's locale when it is one of the game's four
// languages, else English.
class LanguageChoice {
public:
    static constexpr std::string_view kKey = "LobbyLanguage";

    // Makes the kept (or the locale's) language current; called once at start-up.
    static void ApplyAtStart();
    // Switches to a language and keeps it. Names other than the four are ignored.
    static void Choose(std::string_view language);

    // "Korean", "English", "Japan" or "China" for a locale text ("ko_KR.UTF-8", "ja", "zh-TW");
    // empty when the locale is none of them.
    static std::string FromLocale(std::string_view locale);
    // The system's locale from the environment (LC_ALL, LC_MESSAGES, LANG).
    static std::string SystemLocale();
    static bool IsKnown(std::string_view language);
};
