/*
 * Turns text keys into words in the chosen language from a CSV table. The state sits in one shared
 * State: Load fills it through ParseCsv, SetLanguage picks the column and Get looks up. If no load
 * has been tried yet, the first lookup loads the default table by itself. A load or language
 * switch raises the version before it tells the UILocalize objects, so they already see the new
 * value.
 */
#include "ui/Localization.h"

#include <map>
#include <optional>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "ui/UILocalize.h"

namespace ui {

namespace {

struct State {
    std::string language = "English";
    std::vector<std::string> languages;
    std::map<std::string, std::vector<std::string>, std::less<>> terms;
    bool loaded = false;
    // Set by the first attempt, failed or not, so a missing file is read and logged once instead
    // of at every lookup.
    bool triedResources = false;
    uint64_t version = 1;
};

State& S() {
    static State state;
    return state;
}

void EnsureLoaded() {
    State& s = S();
    if (s.loaded || s.triedResources) return;
    s.triedResources = true;
    Localization::LoadFromResources();
}

void Broadcast() {
    for (UILocalize* l : engine::World::Get().FindObjectsOfType<UILocalize>(true)) l->OnLocalize();
}

std::optional<size_t> Column(const State& s, std::string_view language) {
    for (size_t i = 0; i < s.languages.size(); ++i) {
        if (s.languages[i] == language) return i;
    }
    return std::nullopt;
}

}  // namespace

bool Localization::ParseCsv(std::string_view text, std::vector<std::vector<std::string>>& rows,
                            std::string* error) {
    rows.clear();
    // Left in, the mark would begin the first field, and a quote after it would be taken as a
    // literal character.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<std::string> row;
    std::string field;
    // fieldStarted is set by the first character or opening quote of a field. It makes a later
    // quote literal (5" stays 5") and marks a last row that has no line break.
    bool quoted = false, fieldStarted = false;
    int line = 1, quoteLine = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quoted) {
            if (c == '"') {
                // Inside quotes a pair stands for one quote: "a ""b""" reads as a "b".
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    field.push_back('"');
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == '\n') ++line;
                field.push_back(c);
            }
            continue;
        }
        if (c == '"' && !fieldStarted) {
            quoted = true;
            fieldStarted = true;
            quoteLine = line;
        } else if (c == ',') {
            row.push_back(std::move(field));
            field.clear();
            fieldStarted = false;
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            ++line;
            row.push_back(std::move(field));
            field.clear();
            fieldStarted = false;
            if (!(row.size() == 1 && row[0].empty())) rows.push_back(std::move(row));
            row.clear();
        } else {
            field.push_back(c);
            fieldStarted = true;
        }
    }
    if (quoted) {
        if (error) *error = "line " + std::to_string(quoteLine) + ": quote not closed";
        return false;
    }
    // Text without a final line break still yields its last row; after a trailing comma that row
    // ends in an empty field.
    if (fieldStarted || !row.empty()) {
        row.push_back(std::move(field));
        rows.push_back(std::move(row));
    }
    return true;
}

const std::string& Localization::Language() {
    return S().language;
}

void Localization::SetLanguage(std::string_view language) {
    State& s = S();
    if (s.language == language) return;
    s.language = language;
    ++s.version;
    Broadcast();
}

std::vector<std::string> Localization::KnownLanguages() {
    EnsureLoaded();
    return S().languages;
}

bool Localization::Load(std::string_view csv, std::string* error) {
    // Parsed into local rows and checked before the state is touched, which is how a bad table
    // leaves the old one in place.
    std::vector<std::vector<std::string>> rows;
    std::string why;
    if (!ParseCsv(csv, rows, &why)) {
        if (error) *error = why;
        return false;
    }
    if (rows.empty() || rows[0].size() < 2) {
        if (error) *error = "no header with a key column and at least one language";
        return false;
    }
    State& s = S();
    s.languages.assign(rows[0].begin() + 1, rows[0].end());
    s.terms.clear();
    for (size_t i = 1; i < rows.size(); ++i) {
        auto& row = rows[i];
        if (row.empty() || row[0].empty()) continue;
        std::vector<std::string> values(row.begin() + 1, row.end());
        // Short rows are padded and long ones cut, so that an index from Column is valid for every
        // term. With columns English and French, the row ok,OK holds {"OK", ""} and its French
        // reads OK by the fallback in Get.
        values.resize(s.languages.size());
        // A repeated key keeps its first row, so appended rows cannot silently replace terms.
        s.terms.emplace(row[0], std::move(values));
    }
    s.loaded = true;
    ++s.version;
    Broadcast();
    return true;
}

bool Localization::LoadFromResources(std::string_view path) {
    S().triedResources = true;
    std::optional<std::string> text = engine::Resources::LoadText(path);
    if (!text) {
        engine::LogWarning("Localization: no terms table at '" + std::string(path) +
                           "'; keys are shown");
        return false;
    }
    std::string error;
    if (!Load(*text, &error)) {
        engine::LogError("Localization: terms table '" + std::string(path) + "' unreadable (" +
                         error + ")");
        return false;
    }
    return true;
}

// Reports the state without starting a load, unlike Get, Exists and KnownLanguages.
bool Localization::IsLoaded() {
    return S().loaded;
}

std::string Localization::Get(std::string_view key) {
    return Get(key, S().language);
}

std::string Localization::Get(std::string_view key, std::string_view language) {
    EnsureLoaded();
    const State& s = S();
    auto it = s.terms.find(key);
    if (it == s.terms.end()) return std::string(key);
    if (auto col = Column(s, language); col && !it->second[*col].empty()) return it->second[*col];
    if (auto col = Column(s, "English"); col && !it->second[*col].empty()) return it->second[*col];
    return std::string(key);
}

bool Localization::Exists(std::string_view key) {
    EnsureLoaded();
    return S().terms.contains(key);
}

uint64_t Localization::Version() {
    return S().version;
}

void Localization::Reset() {
    // The version goes on counting: starting over at 1 could match a number a caller had kept and
    // hide the reset. The next lookup loads the default table again.
    uint64_t v = S().version;
    S() = State{};
    S().version = v + 1;
}

}  // namespace ui
