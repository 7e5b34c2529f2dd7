#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "engine/World.h"

namespace fs = std::filesystem;

namespace {

// The first scene hands over to the second at the end of its first frame.
const bool kScenes = (engine::World::RegisterScene(
                          "NoticeFirst", [] { engine::World::Get().LoadScene("NoticeSecond"); }),
                      engine::World::RegisterScene("NoticeSecond", [] {}), true);

struct Shown {
    std::string title, body;
};

std::vector<Shown> RunWithDamagedStore(const fs::path& folder, bool playerCloses) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / "prefs.sqlite", std::ios::binary) << std::string(4096, '\x5a');
    std::vector<Shown> shown;
    app::Game game;
    game.notice = [&](const std::string& title, const std::string& body,
                      std::function<void()> onClosed) {
        shown.push_back({title, body});
        if (playerCloses) onClosed();
    };
    std::string dir = folder.string();
    const char* argv[] = {"comboclimb", "--headless", "--frames", "5",
                          "--scene",    "NoticeFirst", "--data-dir", dir.c_str()};
    EXPECT_EQ(app::Run(int(std::size(argv)), argv, game), 0);
    return shown;
}

}  // namespace

// A damaged store moved aside is told on screen with the place of the copy; told once when the
// player closes it, and again in the next scene when a scene load took it away unread.
TEST(StoreNoticeTest, TheDamagedStoreIsToldOnScreenUntilThePlayerClosesIt) {
    fs::path folder = fs::temp_directory_path() / ("cc-notice-" + std::to_string(getpid()));
    for (bool closes : {true, false}) {
        SCOPED_TRACE(closes ? "closed at once" : "left open");
        std::vector<Shown> shown = RunWithDamagedStore(folder, closes);
        ASSERT_EQ(shown.size(), closes ? 1u : 2u);
        for (const Shown& s : shown) {
            EXPECT_NE(s.body.find("Your saved progress could not be read; a copy was kept at " +
                                  (folder / "prefs.sqlite.corrupt-1").string()),
                      std::string::npos)
                << s.body;
        }
    }
    fs::remove_all(folder);
}
