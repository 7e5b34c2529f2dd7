/*
 * Builds the online settings in layers and publishes them for the process. FromFile parses the
 * file and hands its [online] table to FromToml, which starts from the built-in values and
 * overwrites only what reads cleanly; ApplyEnvironment can then lay environment variables over the
 * result. Validate looks at the object as it stands, so it belongs after both layers. Install
 * swaps in a whole new object under a mutex, and Current hands out a reference to the one
 * installed.
 */
#include "platform/OnlineSettings.h"

#include <toml++/toml.h>

#include <cstdlib>
#include <memory>
#include <mutex>

namespace platform {

namespace {

// A null list means the caller wants no messages; the readers keep their fallbacks either way.
void Problem(std::vector<std::string>* problems, std::string text) {
    if (problems) problems->push_back(std::move(text));
}

// An absent key is silent and leaves out as it was; only a key that is present with the wrong type
// is reported.
void ReadText(const toml::table& t, std::string_view key, std::string& out,
              std::vector<std::string>* problems, std::string_view where) {
    const toml::node* node = t.get(key);
    if (!node) return;
    if (auto v = node->value<std::string>()) {
        out = *v;
    } else {
        Problem(problems, std::string(where) + "." + std::string(key) + " must be a text");
    }
}

void ReadPath(const toml::table& t, std::string_view key, std::filesystem::path& out,
              const std::filesystem::path& baseDir, std::vector<std::string>* problems) {
    std::string text;
    bool had = t.contains(key);
    ReadText(t, key, text, problems, "online");
    // ReadText leaves text empty for an absent key and for a wrong type alike, so both are sorted
    // out here. Past this line an empty text was really written in the file, and it clears the
    // path.
    if (!had || !t.get(key)->is_string()) return;
    if (text.empty()) {
        out.clear();
        return;
    }
    std::filesystem::path p(text);
    // The join is normalised as text, without touching the disk: a base of /etc/game and a value
    // of ../ca.pem give /etc/ca.pem. With an empty base a relative path stays as written.
    out = p.is_relative() && !baseDir.empty() ? (baseDir / p).lexically_normal() : p;
}

void ReadSeconds(const toml::table& t, std::string_view key, int& out, int low, int high,
                 std::vector<std::string>* problems) {
    const toml::node* node = t.get(key);
    if (!node) return;
    // value_exact takes only a TOML integer, so 5.0 or "5" is refused rather than converted. The
    // range is tested on the 64-bit value, before the cast to int, so a huge number cannot wrap
    // round into the range.
    auto v = node->value_exact<int64_t>();
    if (!v || *v < low || *v > high) {
        Problem(problems, "online." + std::string(key) + " must be a whole number from " +
                              std::to_string(low) + " to " + std::to_string(high));
        return;
    }
    out = static_cast<int>(*v);
}

// The settings are installed once by the main thread and then only read; the mutex only covers
// Install racing a worker thread that copies a value.
std::mutex& SettingsMutex() {
    static std::mutex m;
    return m;
}
// Built on first use, so Current has an object to refer to even before the first Install.
std::shared_ptr<const OnlineSettings>& Installed() {
    static std::shared_ptr<const OnlineSettings> s = std::make_shared<OnlineSettings>();
    return s;
}

}  // namespace

OnlineSettings OnlineSettings::FromToml(const toml::table& online,
                                        const std::filesystem::path& baseDir,
                                        std::vector<std::string>* problems) {
    OnlineSettings s;
    ReadText(online, "save_server_url", s.saveServerUrl, problems, "online");
    ReadPath(online, "ca_file", s.caFile, baseDir, problems);
    ReadSeconds(online, "connect_timeout_seconds", s.connectTimeoutSeconds, 1, 600, problems);
    ReadSeconds(online, "request_timeout_seconds", s.requestTimeoutSeconds, 1, 3600, problems);
    ReadText(online, "protection_password", s.protectionPassword, problems, "online");
    ReadPath(online, "identity_key_file", s.identityKeyFile, baseDir, problems);
    ReadSeconds(online, "identity_token_lifetime_seconds", s.identityTokenLifetimeSeconds, 60,
                7 * 24 * 3600, problems);
    ReadPath(online, "gameservices_folder", s.gameServicesFolder, baseDir, problems);
    ReadText(online, "gameservices_account", s.gameServicesAccount, problems, "online");
    // A malformed account from the file is dropped here, which leaves the same empty value as an
    // absent key. An account set later by ApplyEnvironment does not pass this point; Validate
    // tests that one.
    if (!s.gameServicesAccount.empty() && !IsValidAccountId(s.gameServicesAccount)) {
        Problem(problems, "online.gameservices_account must be 1 to 64 of A-Z a-z 0-9 . _ -");
        s.gameServicesAccount.clear();
    }
    if (const toml::node* node = online.get("gameservices")) {
        if (const toml::table* ids = node->as_table()) {
            const char* where = "online.gameservices";
            ReadText(*ids, "leaderboard_best_jump_height", s.ids.leaderboard_best_jump_height,
                     problems, where);
            ReadText(*ids, "achievement_100_meter", s.ids.achievement_100_meter, problems, where);
            ReadText(*ids, "achievement_200_meter", s.ids.achievement_200_meter, problems, where);
            ReadText(*ids, "achievement_300_meter", s.ids.achievement_300_meter, problems, where);
            ReadText(*ids, "achievement_400_meter", s.ids.achievement_400_meter, problems, where);
        } else {
            Problem(problems, "online.gameservices must be a table");
        }
    }
    return s;
}

OnlineSettings OnlineSettings::FromFile(const std::filesystem::path& file,
                                        std::vector<std::string>* problems) {
    toml::table root;
    try {
        root = toml::parse_file(file.string());
    } catch (const toml::parse_error& e) {
        Problem(problems, "cannot read the settings file " + file.string() + ": " +
                              std::string(e.description()));
        return {};
    }
    // as_table gives null both when the key is absent and when it holds something other than a
    // table, so one test covers both.
    const toml::table* online = root["online"].as_table();
    if (!online) {
        Problem(problems, "the settings file " + file.string() + " has no [online] table");
        return {};
    }
    return FromToml(*online, file.parent_path(), problems);
}

// A variable that is set but empty counts as unset, so it cannot blank a value from the file.
// Paths given this way are stored as they are, not joined to the settings file's folder.
void OnlineSettings::ApplyEnvironment() {
    auto env = [](const char* name) -> const char* {
        const char* v = std::getenv(name);
        return v && *v ? v : nullptr;
    };
    if (auto v = env("COMBOCLIMB_SAVE_SERVER_URL")) saveServerUrl = v;
    if (auto v = env("COMBOCLIMB_CA_FILE")) caFile = v;
    if (auto v = env("COMBOCLIMB_PROTECTION_PASSWORD")) protectionPassword = v;
    if (auto v = env("COMBOCLIMB_IDENTITY_KEY_FILE")) identityKeyFile = v;
    if (auto v = env("COMBOCLIMB_GAMESERVICES_DIR")) gameServicesFolder = v;
    if (auto v = env("COMBOCLIMB_GAMESERVICES_ACCOUNT")) gameServicesAccount = v;
}

bool OnlineSettings::IsValidAccountId(std::string_view id) {
    if (id.empty() || id.size() > 64) return false;
    for (char c : id) {
        // The ranges are spelled out instead of using isalnum, so the locale cannot let further
        // characters in.
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '.' || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// Collects every message instead of stopping at the first, so one run shows all that has to be
// set.
std::vector<std::string> OnlineSettings::Validate() const {
    std::vector<std::string> out;
    if (!gameServicesAccount.empty() && !IsValidAccountId(gameServicesAccount)) {
        out.push_back("the game-services account must be 1 to 64 of A-Z a-z 0-9 . _ -");
    }
    // A backward search from position 0 can match only at the very start, which makes each test a
    // prefix test; upper and lower case count as different.
    if (saveServerUrl.rfind("https://", 0) != 0 && saveServerUrl.rfind("http://", 0) != 0) {
        out.push_back("online.save_server_url must be an https:// address");
    }
    if (auto bad = PasswordProblem()) out.push_back(*bad);
    if (identityKeyFile.empty()) out.push_back("online.identity_key_file is not set");
    const std::string* idList[] = {&ids.leaderboard_best_jump_height, &ids.achievement_100_meter,
                                   &ids.achievement_200_meter, &ids.achievement_300_meter,
                                   &ids.achievement_400_meter};
    for (const std::string* id : idList) {
        if (id->empty()) {
            out.push_back("online.gameservices needs all five ids");
            // One message stands for the whole group, however many ids are empty.
            break;
        }
    }
    return out;
}

std::optional<std::string> OnlineSettings::PasswordProblem() const {
    if (protectionPassword.empty()) {
        return "online.protection_password is not set (settings file or "
               "COMBOCLIMB_PROTECTION_PASSWORD); it must be 25 characters long";
    }
    // Counted in characters (UTF-8 lead bytes), as the key derivation counts them.
    size_t chars = 0;
    // Continuation bytes have the form 10xxxxxx and are not counted: 24 ASCII letters and one "é"
    // take 26 bytes but count as 25 characters.
    for (unsigned char c : protectionPassword) chars += (c & 0xC0) != 0x80;
    if (chars != kProtectionPasswordLength) {
        return "online.protection_password must be 25 characters long, not " +
               std::to_string(chars);
    }
    return std::nullopt;
}

const OnlineSettings& OnlineSettings::Current() {
    std::lock_guard lock(SettingsMutex());
    // The installed object stays alive until the next Install; callers copy what they keep.
    return *Installed();
}

// Replaces the object as a whole and never edits it in place. The overwritten pointer is the old
// object's only owner, so references taken earlier from Current must not be used after this call.
void OnlineSettings::Install(OnlineSettings settings) {
    std::lock_guard lock(SettingsMutex());
    Installed() = std::make_shared<const OnlineSettings>(std::move(settings));
}

}  // namespace platform
