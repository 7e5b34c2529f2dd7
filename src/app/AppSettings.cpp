/*
 * Fills the app's settings from the [app] table of a TOML file and then from environment
 * variables, and finds the file to read. Both readers write straight into the fields, so the later
 * call wins; the app reads the file first, then the environment, then applies its flags. A missing
 * or malformed value leaves its field as it was, and a malformed one also adds a line to the
 * caller's problem list instead of stopping the start.
 */
#include "app/AppSettings.h"

#include <toml++/toml.h>

#include <charconv>
#include <cstdlib>
#include <optional>
#include <type_traits>

namespace app {

namespace {

// Relative paths are taken from baseDir, so "../data" with base "/home/cfg" gives "/home/data".
// Absolute paths, and relative ones without a base, come back unchanged.
std::filesystem::path Resolve(const std::string& text, const std::filesystem::path& baseDir) {
    if (text.empty()) return {};
    std::filesystem::path p(text);
    return p.is_relative() && !baseDir.empty() ? (baseDir / p).lexically_normal() : p;
}

// The whole text must be the number: "12px" stops early, and empty text or a value too large for T
// sets an error. An unsigned T also refuses a minus sign.
template <class T>
bool ParseWhole(std::string_view text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

void AppSettings::ReadToml(const toml::table& root, const std::filesystem::path& baseDir,
                           std::vector<std::string>& problems) {
    const toml::table* t = root["app"].as_table();
    if (!t) return;
    auto integer = [&](const char* key, auto& field, long long lo, long long hi) {
        const toml::node* n = t->get(key);
        if (!n) return;
        // The exact form takes no conversions, so 1280.0 is refused although it is whole.
        auto v = n->value_exact<int64_t>();
        if (!v || *v < lo || *v > hi) {
            problems.push_back(std::string("[app] ") + key + " must be a whole number from " +
                               std::to_string(lo) + " to " + std::to_string(hi));
            return;
        }
        // The range check above comes first, so the cast to the field's narrower type loses
        // nothing.
        field = static_cast<std::remove_reference_t<decltype(field)>>(*v);
    };
    // Leaves the field alone when the key is absent or not a text. Callers passing an empty string
    // can then skip their own check, and a wrong type is reported once.
    auto text = [&](const char* key, std::string& field) {
        const toml::node* n = t->get(key);
        if (!n) return;
        if (auto v = n->value<std::string>()) {
            field = *v;
        } else {
            problems.push_back(std::string("[app] ") + key + " must be a text");
        }
    };
    integer("window_width", windowWidth, 90, 16384);
    integer("window_height", windowHeight, 160, 16384);
    if (const toml::node* n = t->get("vsync")) {
        if (const auto* b = n->as_boolean())  // strictly: value<bool> would take 1 as true
            vsync = b->get();
        else
            problems.push_back("[app] vsync must be true or false");
    }
    // One buffer serves all the text keys and must be cleared before each reuse, or an absent key
    // would take the previous key's value. An empty text in the file counts as not set.
    std::string s;
    text("log_level", s);
    if (!s.empty()) {
        if (auto level = engine::ParseLogLevel(s))
            logLevel = *level;
        else
            problems.push_back("[app] log_level must be debug, info, warning or error");
    }
    s.clear();
    text("renderer", s);
    if (s == "auto" || s == "software" || s == "gpu")
        renderer = s;
    else if (!s.empty())
        problems.push_back("[app] renderer must be auto, software or gpu");
    s.clear();
    text("data_dir", s);
    if (!s.empty()) dataDir = Resolve(s, baseDir);
    s.clear();
    text("resource_root", s);
    if (!s.empty()) resourceRoot = Resolve(s, baseDir);
    if (const toml::node* n = t->get("seed")) {
        auto v = n->value_exact<int64_t>();
        if (v && *v >= 0)
            seed = uint64_t(*v);
        else
            problems.push_back("[app] seed must be a whole number of 0 or more");
    }
    // The pairs hold pointers to the members, so the loop writes into the settings themselves.
    for (auto [key, field] : {std::pair{"font_regular", &fontRegular},
                              std::pair{"font_bold", &fontBold}, std::pair{"font_cjk", &fontCjk}}) {
        s.clear();
        text(key, s);
        if (!s.empty()) *field = Resolve(s, baseDir).string();
    }
}

void AppSettings::ApplyEnvironment(std::vector<std::string>& problems) {
    // A variable set to nothing counts as unset and cannot blank out a value from the file.
    auto env = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        if (!v || !*v) return std::nullopt;
        return std::string(v);
    };
    // Not passed through Resolve: a relative path here depends on the working directory, not on
    // the settings file's folder.
    if (auto v = env("COMBOCLIMB_DATA_DIR")) dataDir = *v;
    if (auto v = env("COMBOCLIMB_RESOURCE_ROOT")) resourceRoot = *v;
    if (auto v = env("COMBOCLIMB_LOG_LEVEL")) {
        if (auto level = engine::ParseLogLevel(*v))
            logLevel = *level;
        else
            problems.push_back("COMBOCLIMB_LOG_LEVEL must be debug, info, warning or error");
    }
    if (auto v = env("COMBOCLIMB_SEED")) {
        uint64_t n = 0;
        if (ParseWhole(*v, n))
            seed = n;
        else
            problems.push_back("COMBOCLIMB_SEED must be a whole number of 0 or more");
    }
    for (auto [name, field] : {std::pair{"COMBOCLIMB_WINDOW_WIDTH", &windowWidth},
                               std::pair{"COMBOCLIMB_WINDOW_HEIGHT", &windowHeight}}) {
        if (auto v = env(name)) {
            int n = 0;
            if (ParseWhole(*v, n) && n >= 90 && n <= 16384)
                *field = n;
            else
                problems.push_back(std::string(name) + " must be a whole number from 90 to 16384");
        }
    }
}

// A path named by the variable is returned unchecked, so a wrong one is reported by the caller
// rather than replaced by the fallback. An empty result means running without a file.
std::filesystem::path DefaultSettingsFile() {
    if (const char* v = std::getenv("COMBOCLIMB_SETTINGS"); v && *v) return v;
#ifdef CC_SOURCE_DIR
    std::filesystem::path repo =
        std::filesystem::path(CC_SOURCE_DIR) / "config" / "comboclimb.toml";
    std::error_code ec;
    if (std::filesystem::is_regular_file(repo, ec)) return repo;
#endif
    return {};
}

}  // namespace app
