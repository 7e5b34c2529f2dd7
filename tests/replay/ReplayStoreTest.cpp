// The stored runs: the last twenty and the best, written whole, a damaged file skipped.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "replay/BuildId.h"
#include "replay/ReplayStore.h"
#include "scenarios/TestFolder.h"

namespace fs = std::filesystem;
using replay::Replay;
using replay::ReplayStore;

namespace {

// Checks which runs the store keeps, lists and marks as best, using a real folder on disk. SetUp
// clears what an earlier test run may have left but does not create the folder, so the first store
// has to make it itself. Run builds small replays that differ in start time, height and seed,
// which is enough to tell them apart in a list. Files counts what lies in the folder by extension,
// and the folder has to exist by then.
class ReplayStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = TestFolder("replay-store-");
        fs::remove_all(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    static Replay Run(int64_t startedAt, float height, uint64_t seed) {
        Replay r;
        r.build = replay::BuildId();
        r.start.seed = seed;
        r.start.startedAt = startedAt;
        r.summary = {600, height, 3, 1, seed * 31, RunInput::End::GameOver};
        return r;
    }
    size_t Files(const std::string& extension) const {
        size_t n = 0;
        for (const auto& e : fs::directory_iterator(folder)) n += e.path().extension() == extension;
        return n;
    }
    fs::path folder;
};

}  // namespace

TEST_F(ReplayStoreTest, KeepsTheLastTwentyRunsAndTheBestEver) {
    ReplayStore store(folder);
    const int64_t t0 = 1798761600;
    // Runs start a minute apart and the others reach at most 34, so the run with i = 2 stays the
    // best.
    for (int i = 0; i < 25; ++i) {
        // The third run is the best; the others climb less.
        ASSERT_TRUE(
            store.Keep(Run(t0 + 60 * i, i == 2 ? 500.0f : 10.0f + float(i), uint64_t(i + 1))));
    }
    auto list = store.List();
    // The last twenty are i = 5 to 24. The best, i = 2 with seed 3, is older than those and makes
    // the one extra.
    ASSERT_EQ(list.size(), ReplayStore::kKeep + 1);
    EXPECT_EQ(list.front().start.startedAt, t0 + 60 * 24);  // newest first
    EXPECT_EQ(list.back().start.seed, 3u);                  // the old best stays
    EXPECT_TRUE(list.back().best);
    EXPECT_EQ(std::count_if(list.begin(), list.end(), [](auto& e) { return e.best; }), 1);
    // A leftover .tmp file would mean that a write was not carried through to its final name.
    EXPECT_EQ(Files(".tmp"), 0u);
    ASSERT_TRUE(store.Best());
    EXPECT_FLOAT_EQ(store.Best()->summary.height, 500.0f);
}

TEST_F(ReplayStoreTest, ADamagedOrForeignFileIsSkippedAndLeftAlone) {
    ReplayStore store(folder);
    ASSERT_TRUE(store.Keep(Run(1798761600, 12.5f, 9)));
    {
        std::ofstream(folder / "garbage.replay") << "not a replay at all";
        // The cut run claims a height of 99, above the stored 12.5. The stored run must still be
        // marked best, so an unreadable file has no say in that.
        auto bytes = replay::Encode(Run(1798761700, 99, 10));
        bytes.resize(bytes.size() / 2);
        std::ofstream(folder / "cut.replay", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        std::ofstream(folder / "notes.txt") << "other files are not runs";
    }
    // Starts at a value no count can have, so a List that left it unset would show.
    int skipped = -1;
    auto list = store.List(&skipped);
    ASSERT_EQ(list.size(), 1u);
    // The two broken .replay files count as skipped; notes.txt does not, having another extension.
    EXPECT_EQ(skipped, 2);
    EXPECT_TRUE(list[0].best);
    // Keeping more runs never removes what it could not read.
    ASSERT_TRUE(store.Keep(Run(1798761800, 1, 11)));
    EXPECT_TRUE(fs::exists(folder / "garbage.replay"));
    EXPECT_TRUE(fs::exists(folder / "cut.replay"));
}

TEST_F(ReplayStoreTest, AFolderThatCannotBeWrittenKeepsNothingAndSaysSo) {
    fs::create_directories(folder);
    // A plain file takes the name the store wants for its folder, so the folder cannot be created.
    // Keep has to return false, and List has to come back empty and not throw.
    std::ofstream(folder / "runs") << "a file where the folder should be";
    ReplayStore store(folder / "runs");
    EXPECT_FALSE(store.Keep(Run(1798761600, 3, 1)));
    EXPECT_TRUE(store.List().empty());
}
