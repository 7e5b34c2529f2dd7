/*
 * Saves a window placement to a scratch folder and loads it back, then overwrites the file with
 * unusable texts that Load must turn down.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/WindowSettings.h"

namespace fs = std::filesystem;

TEST(WindowSettingsTest, ThePlacementSurvivesARestartAndABadFileIsIgnored) {
    fs::path dir = fs::temp_directory_path() / ("cc-window-" + std::to_string(getpid()));
    fs::create_directories(dir);
    EXPECT_FALSE(app::WindowSettings::Load(dir)) << "no file yet: the default size";
    // The negative x checks that the sign survives the file.
    engine::sdl::WindowPlacement p{.x = -40, .y = 120, .width = 700, .height = 1100, .fullscreen = true};
    ASSERT_TRUE(app::WindowSettings::Save(dir, p));
    auto back = app::WindowSettings::Load(dir);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->x, -40);
    EXPECT_EQ(back->y, 120);
    EXPECT_EQ(back->width, 700);
    EXPECT_EQ(back->height, 1100);
    EXPECT_TRUE(back->fullscreen);
    // In turn: a width too small, a missing fullscreen key, a fractional width, and text that is
    // not valid TOML.
    for (const char* text : {"x = 1\ny = 2\nwidth = 5\nheight = 1000\nfullscreen = false\n",
                             "x = 1\ny = 2\nwidth = 600\nheight = 1000\n",
                             "x = 1\ny = 2\nwidth = 600.5\nheight = 1000\nfullscreen = false\n",
                             "width = [\n"}) {
        SCOPED_TRACE(text);
        // The temporary stream closes at the end of this statement, so the text is on file before
        // Load reads it.
        std::ofstream(app::WindowSettings::File(dir)) << text;
        EXPECT_FALSE(app::WindowSettings::Load(dir));
    }
    fs::remove_all(dir);
}
