/*
 * Loads online settings from a TOML file, a parsed table or the environment, and checks what
 * happens to values that don't fit. Loading never stops at a bad value: it keeps the fallback and
 * adds a line to the problems list. Validate() is a separate, later step that judges whether the
 * resulting settings can be used.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include <toml++/toml.h>

#include "platform/OnlineSettings.h"

using platform::OnlineSettings;

TEST(OnlineSettings, DefaultSettingsFileIsComplete) {
    std::vector<std::string> problems;
    std::filesystem::path file = std::filesystem::path(CC_SOURCE_DIR) / "config/comboclimb.toml";
    OnlineSettings s = OnlineSettings::FromFile(file, &problems);
    // front() is evaluated only when the check fails, and then the list is not empty.
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_TRUE(s.Validate().empty()) << s.Validate().front();
    EXPECT_EQ(s.protectionPassword.size(), OnlineSettings::kProtectionPasswordLength);
    // Relative paths are resolved against the file's own folder.
    EXPECT_EQ(s.identityKeyFile,
              (file.parent_path() / "../build/dev-keys/identity-private.pem").lexically_normal());
    EXPECT_FALSE(s.ids.leaderboard_best_jump_height.empty());
    EXPECT_FALSE(s.ids.achievement_400_meter.empty());
}

TEST(OnlineSettings, WrongValuesKeepFallbacksAndAreReported) {
    auto table = toml::parse(R"(
        save_server_url = 42
        connect_timeout_seconds = -3
        request_timeout_seconds = 7
        protection_password = "short"
        ca_file = "/etc/ssl/local.pem"
        gameservices = "not a table"
    )");
    std::vector<std::string> problems;
    OnlineSettings s = OnlineSettings::FromToml(table, "/base", &problems);
    // The three are the numeric URL, the negative timeout and the gameservices text. The short
    // password has the right type, so it is left to Validate().
    EXPECT_EQ(problems.size(), 3u);
    EXPECT_EQ(s.connectTimeoutSeconds, 5);
    EXPECT_EQ(s.requestTimeoutSeconds, 7);
    // An absolute path is kept as it is and not placed under "/base".
    EXPECT_EQ(s.caFile, "/etc/ssl/local.pem");
    auto invalid = s.Validate();
    EXPECT_GE(invalid.size(), 3u);  // no URL, a short password, no ids
}

TEST(OnlineSettings, MissingFileIsReportedNotThrown) {
    std::vector<std::string> problems;
    OnlineSettings s = OnlineSettings::FromFile("/nonexistent/comboclimb.toml", &problems);
    EXPECT_EQ(problems.size(), 1u);
    EXPECT_TRUE(s.saveServerUrl.empty());
}

TEST(OnlineSettings, EnvironmentOverridesTheFile) {
    OnlineSettings s;
    s.saveServerUrl = "https://from-file.example/";
    setenv("COMBOCLIMB_SAVE_SERVER_URL", "http://127.0.0.1:9/", 1);
    s.ApplyEnvironment();
    // The environment belongs to the whole process, so the variable is removed before other tests
    // can read it.
    unsetenv("COMBOCLIMB_SAVE_SERVER_URL");
    EXPECT_EQ(s.saveServerUrl, "http://127.0.0.1:9/");
}
