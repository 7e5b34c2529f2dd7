#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Log.h"
#include "engine/PreferenceStore.h"

using namespace engine;
namespace fs = std::filesystem;

class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("cc-prefs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                           "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(PreferenceStoreTest, ValuesSurviveAReopen) {
    {
        PreferenceStore store(dir / "prefs.sqlite");
        store.SetInt("Coin", 120);
        store.SetFloat("BestScore", 42.5f);
        store.SetString("savedata", "eNo=");
        store.SetInt("Gone", 1);
        EXPECT_TRUE(store.Commit());
        store.DeleteKey("Gone");
        store.SetInt("Coin", 150);  // committed by the destructor (quit)
    }
    PreferenceStore store(dir / "prefs.sqlite");
    EXPECT_EQ(store.GetInt("Coin"), 150);
    EXPECT_FLOAT_EQ(store.GetFloat("BestScore"), 42.5f);
    EXPECT_EQ(store.GetString("savedata"), "eNo=");
    EXPECT_FALSE(store.HasKey("Gone"));
}

TEST_F(PreferenceStoreTest, AbsentOrOtherKindReadsAsDefault) {
    PreferenceStore store;
    store.SetString("Text", "abc");
    EXPECT_EQ(store.GetInt("Missing"), 0);
    EXPECT_EQ(store.GetFloat("Missing"), 0.0f);
    EXPECT_EQ(store.GetString("Missing"), "");
    EXPECT_EQ(store.GetInt("Text"), 0);
    EXPECT_TRUE(store.Commit()) << "an in-memory store commits trivially";
}

TEST_F(PreferenceStoreTest, CorruptFileIsMovedAsideAndAFreshStoreStarts) {
    fs::path file = dir / "prefs.sqlite";
    {
        std::ofstream junk(file, std::ios::binary);
        junk << std::string(4096, '\x5a');
    }
    LogCapture captured;
    PreferenceStore store(file);
    EXPECT_TRUE(captured.Contains("moved to"));
    EXPECT_TRUE(fs::exists(dir / "prefs.sqlite.corrupt-1")) << "the old file is kept, never deleted";
    store.SetInt("Coin", 5);
    EXPECT_TRUE(store.Commit());
    PreferenceStore reopened(file);
    EXPECT_EQ(reopened.GetInt("Coin"), 5);
}

TEST_F(PreferenceStoreTest, PlayerPrefsUsesTheInstalledStore) {
    auto store = std::make_shared<PreferenceStore>();
    ScopedPreferenceStore scope(store);
    PlayerPrefs::SetInt("HasDog", 1);
    EXPECT_EQ(store->GetInt("HasDog"), 1);
    EXPECT_TRUE(PlayerPrefs::HasKey("HasDog"));
}

// Damaged files (found by fuzzing) that open and partly read, but then refuse every commit or
// lose the commits on the next open. Both must be moved aside so new values are kept.
TEST_F(PreferenceStoreTest, DamagedButReadableFilesAreMovedAsideAndWritesAreKept) {
    for (const char* name : {"reads_but_refuses_writes.db", "writes_lost_on_next_open.db"}) {
        SCOPED_TRACE(name);
        fs::path file = dir / name;
        fs::copy_file(fs::path(CC_SOURCE_DIR) / "tests/engine/data" / name, file);
        {
            LogCapture captured;
            PreferenceStore store(file);
            EXPECT_TRUE(captured.Contains("moved to"));
            store.SetInt("Coin", 77);
            EXPECT_TRUE(store.Commit());
        }
        LogCapture captured;
        PreferenceStore reopened(file);
        EXPECT_FALSE(captured.Contains("moved to")) << "the fresh file reads cleanly";
        EXPECT_EQ(reopened.GetInt("Coin"), 77);
    }
}
