#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/App.h"
#include "app/DataFolderLock.h"
#include "engine/PreferenceStore.h"
#include "engine/World.h"

namespace fs = std::filesystem;

namespace {

// A scene that holds the game open for a moment, so two games started together overlap.
const bool kScene =
    (engine::World::RegisterScene(
         "FolderProbe", [] { std::this_thread::sleep_for(std::chrono::milliseconds(150)); }),
     true);

struct Child {
    pid_t pid = -1;
    int errFd = -1;
    int exitCode = -1;
    std::string err;
};

// Forks a game on the folder that waits for the start pipe to close, writes its own key and
// runs a few headless frames.
Child StartGame(const fs::path& folder, int writer, const int start[2]) {
    int errPipe[2];
    EXPECT_EQ(pipe(errPipe), 0);
    Child c;
    c.pid = fork();
    if (c.pid == 0) {
        dup2(errPipe[1], 2);
        close(errPipe[0]);
        close(start[1]);
        char go;
        (void)!read(start[0], &go, 1);  // returns at end of file: both start together
        std::string key = "Writer" + std::to_string(writer) + "=" + std::to_string(writer);
        std::string dir = folder.string();
        const char* argv[] = {"comboclimb",  "--headless", "--frames",  "3",          "--scene",
                              "FolderProbe", "--data-dir", dir.c_str(), "--pref-int", key.c_str()};
        _exit(app::Run(int(std::size(argv)), argv));
    }
    close(errPipe[1]);
    c.errFd = errPipe[0];
    return c;
}

void Finish(Child& c) {
    char buf[4096];
    for (ssize_t n; (n = read(c.errFd, buf, sizeof buf)) > 0;) c.err.append(buf, size_t(n));
    close(c.errFd);
    int status = 0;
    waitpid(c.pid, &status, 0);
    c.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int Lines(const std::string& text) {
    return int(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

// Two games started at the same moment on one new folder: one plays, the other says in one line
// that the folder is taken and leaves with 1. Nothing is moved aside and nothing is lost.
TEST(DataFolderTest, ASecondGameOnTheSameFolderLeavesItUntouched) {
    fs::path root = fs::temp_directory_path() / ("cc-folder-" + std::to_string(getpid()));
    fs::remove_all(root);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        fs::path folder = root / std::to_string(round);
        int start[2];
        ASSERT_EQ(pipe(start), 0);
        Child a = StartGame(folder, 1, start);
        Child b = StartGame(folder, 2, start);
        close(start[0]);
        close(start[1]);
        Finish(a);
        Finish(b);

        std::vector<Child*> played, refused;
        for (Child* c : {&a, &b}) (c->exitCode == 0 ? played : refused).push_back(c);
        ASSERT_EQ(played.size(), 1u) << a.err << b.err;
        ASSERT_EQ(refused.size(), 1u);
        EXPECT_EQ(refused[0]->exitCode, 1);
        EXPECT_EQ(Lines(refused[0]->err), 1) << refused[0]->err;
        EXPECT_NE(refused[0]->err.find("is in use by another Combo Climb"), std::string::npos)
            << refused[0]->err;

        for (const auto& entry : fs::directory_iterator(folder)) {
            EXPECT_EQ(entry.path().filename().string().find(".corrupt"), std::string::npos)
                << entry.path();
        }
        engine::PreferenceStore store(folder / "prefs.sqlite");
        EXPECT_EQ(store.GetCondition(), engine::PreferenceStore::Condition::Kept);
        int winner = played[0] == &a ? 1 : 2;
        std::string key = "Writer" + std::to_string(winner);
        EXPECT_EQ(store.GetInt(key), winner) << "the playing game's value is kept";
        EXPECT_FALSE(store.HasKey("Writer" + std::to_string(3 - winner)))
            << "the refused game wrote nothing";
    }
    fs::remove_all(root);
}

TEST(DataFolderTest, TheLockIsFreeAgainOnceItsOwnerEnds) {
    fs::path folder = fs::temp_directory_path() / ("cc-lock-" + std::to_string(getpid()));
    fs::create_directories(folder);
    std::string reason;
    {
        auto first = app::DataFolderLock::Acquire(folder, reason);
        ASSERT_TRUE(first && first->Held());
        // flock belongs to the open file: a second open in this process is refused too.
        EXPECT_FALSE(app::DataFolderLock::Acquire(folder, reason));
        EXPECT_NE(reason.find(std::to_string(getpid())), std::string::npos) << reason;
    }
    EXPECT_TRUE(app::DataFolderLock::Acquire(folder, reason));
    fs::remove_all(folder);
}

// Refused in a window, the game says why in a message box too (nobody reads the console of a
// game started from its icon); headless, only the console line.
TEST(DataFolderTest, ASecondGameInAWindowSaysSoInAMessageBox) {
    fs::path folder = fs::temp_directory_path() / ("cc-box-" + std::to_string(getpid()));
    fs::create_directories(folder);
    std::string reason;
    auto first = app::DataFolderLock::Acquire(folder, reason);
    ASSERT_TRUE(first);
    for (bool headless : {false, true}) {
        std::vector<std::pair<std::string, std::string>> boxes;
        app::Game game;
        game.messageBox = [&](const std::string& title, const std::string& body) {
            boxes.emplace_back(title, body);
        };
        std::string dir = folder.string();
        std::vector<const char*> argv = {"comboclimb", "--data-dir", dir.c_str(), "--scene",
                                         "FolderProbe"};
        if (headless) argv.push_back("--headless");
        testing::internal::CaptureStderr();
        int code = app::Run(int(argv.size()), argv.data(), game);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 1) << headless;
        EXPECT_EQ(Lines(err), 1) << err;
        EXPECT_NE(err.find("is in use by another Combo Climb"), std::string::npos) << err;
        ASSERT_EQ(boxes.size(), headless ? 0u : 1u) << headless;
        if (!headless) {
            EXPECT_EQ(boxes[0].first, "Combo Climb is already running");
            EXPECT_NE(boxes[0].second.find("Another Combo Climb is open"), std::string::npos);
            EXPECT_NE(boxes[0].second.find(dir), std::string::npos) << "the reason, for support";
        }
        EXPECT_FALSE(fs::exists(folder / "prefs.sqlite")) << "nothing in the folder touched";
    }
    fs::remove_all(folder);
}
