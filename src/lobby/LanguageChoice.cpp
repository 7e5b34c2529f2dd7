/*
 * Sets the game's language at start and stores the player's choice. ApplyAtStart tries the stored
 * name, then the system's locale, then English. Only Choose writes the preference, so a language
 * taken from the locale is worked out anew at the next start.
 */
#include "lobby/LanguageChoice.h"

#include <cctype>
#include <cstdlib>

#include "engine/PreferenceStore.h"
#include "ui/Localization.h"

namespace {

constexpr std::string_view kLanguages[] = {"Korean", "English", "Japan", "China"};

}  // namespace

bool LanguageChoice::IsKnown(std::string_view language) {
    for (auto known : kLanguages) {
        if (known == language) return true;
    }
    return false;
}

std::string LanguageChoice::FromLocale(std::string_view locale) {
    std::string code;
    for (char c : locale) {
        // "ko_KR.UTF-8" stops at the underscore and leaves "ko". The cast is needed because
        // isalpha is undefined for negative char values.
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        code += char(std::tolower(static_cast<unsigned char>(c)));
    }
    if (code == "ko") return "Korean";
    if (code == "ja") return "Japan";
    if (code == "zh") return "China";
    if (code == "en") return "English";
    return {};
}

std::string LanguageChoice::SystemLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // An empty variable counts as unset. The first non-empty one decides even if its language
        // is unknown: LC_ALL "C" leads to English whatever LANG says.
        if (value && *value) return value;
    }
    return {};
}

void LanguageChoice::ApplyAtStart() {
    std::string kept = engine::PlayerPrefs::GetString(kKey);
    if (IsKnown(kept)) {
        ui::Localization::SetLanguage(kept);
        return;
    }
    std::string fromLocale = FromLocale(SystemLocale());
    ui::Localization::SetLanguage(fromLocale.empty() ? "English" : fromLocale);
}

void LanguageChoice::Choose(std::string_view language) {
    if (!IsKnown(language)) return;
    ui::Localization::SetLanguage(language);
    engine::PlayerPrefs::SetString(kKey, language);
}
