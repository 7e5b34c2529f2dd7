#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// toml++ 3's table, declared as the library declares it, so this header does not pull in the
// whole parser; the readers of settings files include <toml++/toml.h> themselves.
namespace toml {
inline namespace v3 {
class table;
}
}  // namespace toml

namespace platform {

// The ids of the game's entries on the game-services platform.
struct GameServicesIds {
    std::string leaderboard_best_jump_height;
    std::string achievement_100_meter;
    std::string achievement_200_meter;
    std::string achievement_300_meter;
    std::string achievement_400_meter;
};

// Everything the saving and online code reads from the settings: the [online] table of the
// settings file, then environment overrides. Defaults live in config/comboclimb.toml, not here;
// the built-in values below are only what an absent key falls back to.
struct OnlineSettings {
    std::string saveServerUrl;
    std::filesystem::path caFile;  // empty: the system's CA store
    int connectTimeoutSeconds = 5;
    int requestTimeoutSeconds = 20;
    // Protects values held in memory; never logged. 25 characters.
    std::string protectionPassword;
    std::filesystem::path identityKeyFile;
    int identityTokenLifetimeSeconds = 3600;
    // Where the local game services keep their account, scores and achievements.
    std::filesystem::path gameServicesFolder;
    // The account the local game services sign in as; empty: the folder's own account. Two
    // data folders with the same account act as two devices of one player.
    std::string gameServicesAccount;
    GameServicesIds ids;

    static constexpr size_t kProtectionPasswordLength = 25;
    // An account id: 1 to 64 of A-Z a-z 0-9 . _ - (it travels in tokens and requests).
    static bool IsValidAccountId(std::string_view id);

    // Reads the [online] table (and its [online.gameservices] sub-table). Relative paths are
    // taken relative to baseDir (the settings file's folder). Wrong types or values keep the
    // fallback and add a message to *problems; nothing throws.
    static OnlineSettings FromToml(const toml::table& online, const std::filesystem::path& baseDir,
                                   std::vector<std::string>* problems = nullptr);
    // Parses a whole settings file and reads its [online] table. A file that cannot be read or
    // parsed gives the fallbacks and a message.
    static OnlineSettings FromFile(const std::filesystem::path& file,
                                   std::vector<std::string>* problems = nullptr);
    // COMBOCLIMB_SAVE_SERVER_URL, COMBOCLIMB_CA_FILE, COMBOCLIMB_PROTECTION_PASSWORD,
    // COMBOCLIMB_IDENTITY_KEY_FILE, COMBOCLIMB_GAMESERVICES_DIR, COMBOCLIMB_GAMESERVICES_ACCOUNT
    // override what is set.
    void ApplyEnvironment();
    // Messages for values the online code cannot work with (empty when all is well).
    std::vector<std::string> Validate() const;
    // The one-line message when the protection password is empty or not 25 characters long:
    // the saving code cannot key with it, so the game does not start.
    std::optional<std::string> PasswordProblem() const;

    // The settings in use by this process. The app installs them once at start-up, before the
    // first scene; until then the fallbacks are used (and no password is set).
    static const OnlineSettings& Current();
    static void Install(OnlineSettings settings);
};

}  // namespace platform
