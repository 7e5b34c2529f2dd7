#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// The localisation package: the current language and the terms table (a key column and one
// column per language, "assets/i18n/terms.csv" by default). A term missing in the current
// language falls back to English; an unknown key reads as the key itself.
class Localization {
public:
    static constexpr std::string_view kDefaultPath = "i18n/terms.csv";

    static const std::string& Language();
    // Any name is taken (an unknown language shows English terms). Localised labels follow at
    // once.
    static void SetLanguage(std::string_view language);
    // Language columns of the loaded table, in table order.
    static std::vector<std::string> KnownLanguages();

    // Replaces the table with CSV text. Bad text leaves the old table and reports why.
    static bool Load(std::string_view csv, std::string* error = nullptr);
    // Loads the table from the resource root; logged and empty when it cannot be read.
    static bool LoadFromResources(std::string_view path = kDefaultPath);
    static bool IsLoaded();

    static std::string Get(std::string_view key);
    static std::string Get(std::string_view key, std::string_view language);
    static bool Exists(std::string_view key);

    // Changes with every language switch or table load.
    static uint64_t Version();
    // Back to English with no table (tests).
    static void Reset();

    // Splits CSV text into rows of fields (quotes, doubled quotes, CRLF, a leading BOM).
    static bool ParseCsv(std::string_view text, std::vector<std::vector<std::string>>& rows,
                         std::string* error);
};

}  // namespace ui
