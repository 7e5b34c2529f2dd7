/*
 * Checks how settings are filled from TOML text and then overridden from the environment. Read
 * starts from a fresh AppSettings each time, so a field that the text leaves out, or gives
 * wrongly, shows its default. Complaints are appended to the caller's vector, and the tests check
 * its size as well as the values.
 */
#include <gtest/gtest.h>

#include <toml++/toml.h>

#include <cstdlib>

#include "app/AppSettings.h"

namespace {

app::AppSettings Read(std::string_view text, std::vector<std::string>& problems) {
    app::AppSettings s;
    s.ReadToml(toml::parse(text), "/etc/comboclimb", problems);
    return s;
}

TEST(AppSettingsTest, ReadsTheAppTableWithPathsRelativeToTheFile) {
    std::vector<std::string> problems;
    auto s = Read(R"([app]
window_width = 600
window_height = 1000
vsync = false
data_dir = "../player"
resource_root = "/opt/assets"
seed = 42
font_cjk = "fonts/cjk.ttc"
)",
                  problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(s.windowWidth, 600);
    EXPECT_EQ(s.windowHeight, 1000);
    EXPECT_FALSE(s.vsync);
    // The relative path is joined to the base folder and normalised: /etc/comboclimb plus
    // ../player gives /etc/player, with no ".." left in the string.
    EXPECT_EQ(s.dataDir, "/etc/player");
    EXPECT_EQ(s.resourceRoot, "/opt/assets");
    EXPECT_EQ(s.seed, 42u);
    EXPECT_EQ(s.fontCjk, "/etc/comboclimb/fonts/cjk.ttc");
    // A key that is not given stays empty and is not turned into the base folder.
    EXPECT_TRUE(s.fontRegular.empty());
}

TEST(AppSettingsTest, WrongValuesKeepTheDefaultsAndSayWhy) {
    std::vector<std::string> problems;
    auto s = Read(R"([app]
window_width = "wide"
window_height = 5
vsync = 1
seed = -4
data_dir = 3
log_level = "loud"
renderer = "vulkan"
)",
                  problems);
    // One problem for each of the seven keys. Most have the wrong type or an unknown word, but
    // window_height = 5 is a proper integer that is too small, and vsync = 1 shows that an integer
    // does not pass as a boolean.
    EXPECT_EQ(problems.size(), 7u) << testing::PrintToString(problems);
    EXPECT_EQ(s.logLevel, engine::LogLevel::Warning);
    EXPECT_EQ(s.renderer, "auto");
    EXPECT_EQ(s.windowWidth, 540);
    EXPECT_EQ(s.windowHeight, 960);
    EXPECT_TRUE(s.vsync);
    // A negative seed leaves none set, rather than wrapping to a large unsigned number.
    EXPECT_FALSE(s.seed);
    EXPECT_TRUE(s.dataDir.empty());
    // A file without the table changes nothing.
    problems.clear();
    Read("[online]\nsave_server_url = \"x\"\n", problems);
    EXPECT_TRUE(problems.empty());
}

TEST(AppSettingsTest, LogLevelAndRendererAreRead) {
    std::vector<std::string> problems;
    // The level is written with a capital here, so that spelling has to be accepted.
    auto s = Read("[app]\nlog_level = \"Debug\"\nrenderer = \"software\"\n", problems);
    EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
    EXPECT_EQ(s.logLevel, engine::LogLevel::Debug);
    EXPECT_EQ(s.renderer, "software");
}

TEST(AppSettingsTest, EnvironmentOverridesTheFile) {
    std::vector<std::string> problems;
    auto s = Read("[app]\nseed = 1\ndata_dir = \"/a\"\n", problems);
    ::setenv("COMBOCLIMB_SEED", "77", 1);
    ::setenv("COMBOCLIMB_DATA_DIR", "/b", 1);
    ::setenv("COMBOCLIMB_WINDOW_WIDTH", "12", 1);  // too small: refused
    // The variables belong to the whole process, so they are removed right after this call to keep
    // them from later tests.
    s.ApplyEnvironment(problems);
    ::unsetenv("COMBOCLIMB_SEED");
    ::unsetenv("COMBOCLIMB_DATA_DIR");
    ::unsetenv("COMBOCLIMB_WINDOW_WIDTH");
    EXPECT_EQ(s.seed, 77u);
    EXPECT_EQ(s.dataDir, "/b");
    // The refused 12 leaves the value from before the call, here the default, and accounts for the
    // single problem.
    EXPECT_EQ(s.windowWidth, 540);
    EXPECT_EQ(problems.size(), 1u);
}

}  // namespace
