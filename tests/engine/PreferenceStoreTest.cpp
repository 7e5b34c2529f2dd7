/*
 * Exercises a key-value store kept in a SQLite file, above all when that file is damaged, locked
 * or unwritable. Values are set in memory and written by Commit or by the destructor, so the tests
 * close one store and open another on the same path to see what really reached the disk. Damaged
 * files are moved aside and replaced, while busy or unwritable ones stay in place and the store
 * reports that it cannot keep changes. ForeignLock and WriteProtect create those conditions and
 * undo them when their scope ends, so the order in which they and the stores are declared matters.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/Log.h"
#include "engine/PreferenceStore.h"

using namespace engine;
namespace fs = std::filesystem;

class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the path, so tests of this fixture do not share files.
        dir = fs::temp_directory_path() / ("cc-prefs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                           "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted earlier run may have left, since old files would change what
        // the store finds on opening.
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
        // The deletion and the new value come after the commit, so they reach the file only if the
        // destructor writes pending changes too.
        store.DeleteKey("Gone");
        store.SetInt("Coin", 150);  // committed by the destructor (quit)
    }
    PreferenceStore store(dir / "prefs.sqlite");
    EXPECT_EQ(store.GetInt("Coin"), 150);
    EXPECT_FLOAT_EQ(store.GetFloat("BestScore"), 42.5f);
    EXPECT_EQ(store.GetString("savedata"), "eNo=");
    EXPECT_FALSE(store.HasKey("Gone"));
}

TEST_F(PreferenceStoreTest, AValueSetAgainLeavesNothingToWrite) {
    PreferenceStore store(dir / "prefs.sqlite");
    store.SetInt("Coin", 120);
    ASSERT_TRUE(store.Commit());
    store.SetInt("Coin", 120);
    // Setting the value already held does not mark the store as changed, so callers may set the
    // same value on every frame without causing a write.
    EXPECT_FALSE(store.HasPendingChanges());
    store.SetFloat("Coin", 120);  // another kind is another value
    EXPECT_TRUE(store.HasPendingChanges());
}

TEST_F(PreferenceStoreTest, AbsentOrOtherKindReadsAsDefault) {
    // Built without a path, so this store has no file behind it.
    PreferenceStore store;
    store.SetString("Text", "abc");
    EXPECT_EQ(store.GetInt("Missing"), 0);
    EXPECT_EQ(store.GetFloat("Missing"), 0.0f);
    EXPECT_EQ(store.GetString("Missing"), "");
    // A text read as an integer gives the default; it is not converted.
    EXPECT_EQ(store.GetInt("Text"), 0);
    EXPECT_TRUE(store.Commit()) << "an in-memory store commits trivially";
}

TEST_F(PreferenceStoreTest, CorruptFileIsMovedAsideAndAFreshStoreStarts) {
    fs::path file = dir / "prefs.sqlite";
    {
        std::ofstream junk(file, std::ios::binary);
        // These 4096 equal bytes lack the header that a SQLite database begins with, so the file
        // cannot be read as one.
        junk << std::string(4096, '\x5a');
    }
    LogCapture captured;
    PreferenceStore store(file);
    EXPECT_TRUE(captured.Contains("moved to"));
    EXPECT_TRUE(fs::exists(dir / "prefs.sqlite.corrupt-1")) << "the old file is kept, never deleted";
    store.SetInt("Coin", 5);
    EXPECT_TRUE(store.Commit());
    // Opened while the first store is still open, so the 5 must come from the commit and not from
    // a destructor.
    PreferenceStore reopened(file);
    EXPECT_EQ(reopened.GetInt("Coin"), 5);
}

TEST_F(PreferenceStoreTest, PlayerPrefsUsesTheInstalledStore) {
    auto store = std::make_shared<PreferenceStore>();
    // The static PlayerPrefs calls go to this store while the scope lasts; the shared pointer lets
    // the test look at the same store directly.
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
        // Works on a copy, because the store renames and replaces the file it is given.
        fs::copy_file(fs::path(CC_SOURCE_DIR) / "tests/engine/data" / name, file);
        {
            LogCapture captured;
            PreferenceStore store(file);
            EXPECT_TRUE(captured.Contains("moved to"));
            store.SetInt("Coin", 77);
            EXPECT_TRUE(store.Commit());
        }
        // A new capture, so the message from the first open cannot be mistaken for one from the
        // reopening.
        LogCapture captured;
        PreferenceStore reopened(file);
        EXPECT_FALSE(captured.Contains("moved to")) << "the fresh file reads cleanly";
        EXPECT_EQ(reopened.GetInt("Coin"), 77);
    }
}

namespace {

bool HasCorruptCopy(const fs::path& dir) {
    for (const auto& entry : fs::directory_iterator(dir)) {
        // Matches the marker anywhere in the name, so a numbered copy such as
        // prefs.sqlite.corrupt-1 is found. Subfolders are not searched.
        if (entry.path().filename().string().find(".corrupt") != std::string::npos) return true;
    }
    return false;
}

// Holds SQLite's write lock on a file from a second connection, as another program would.
class ForeignLock {
public:
    // An exclusive transaction shuts out readers as well in rollback-journal mode, but in WAL mode
    // it blocks just other writers. The busy-file test relies on both effects.
    explicit ForeignLock(const fs::path& file) {
        sqlite3_open(file.c_str(), &db_);
        sqlite3_exec(db_, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr);
    }
    ~ForeignLock() { Release(); }
    void Release() {
        // Makes a second call harmless: a test may release the lock early and the destructor then
        // does nothing.
        if (!db_) return;
        sqlite3_exec(db_, "COMMIT;", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

// Makes a file or folder unwritable even for root (the immutable attribute), undone on scope
// exit. Unwritable() is false where the file system or the user cannot do that.
class WriteProtect {
public:
    explicit WriteProtect(fs::path path) : path_(std::move(path)) {
        // Dropping the write bits stops ordinary users, but root passes over permission bits, so
        // for root the immutable attribute is set as well.
        fs::permissions(path_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        if (geteuid() == 0) SetImmutable(true);
    }
    ~WriteProtect() {
        // The attribute has to go first: while a file is immutable, its permissions cannot be
        // changed either.
        if (immutable_) SetImmutable(false);
        fs::permissions(path_, fs::perms::owner_write, fs::perm_options::add);
    }
    // Finds out by trying, because permission bits alone do not tell what this user can do. For a
    // folder it creates a probe file, and removes it again if that succeeded.
    bool Unwritable() const {
        if (fs::is_directory(path_)) {
            fs::path probe = path_ / "probe";
            int fd = open(probe.c_str(), O_WRONLY | O_CREAT, 0644);
            if (fd >= 0) {
                close(fd);
                fs::remove(probe);
            }
            return fd < 0;
        }
        int fd = open(path_.c_str(), O_WRONLY);
        if (fd >= 0) close(fd);
        return fd < 0;
    }

private:
    void SetImmutable(bool on) {
        // Opened for reading, which is enough to change the attribute and still works once the
        // write bits are gone.
        int fd = open(path_.c_str(), O_RDONLY);
        if (fd < 0) return;
        // The present flags are read first so that just the immutable bit changes and the file's
        // other attributes stay.
        int flags = 0;
        if (ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            // Recorded only on success, so the destructor never tries to clear an attribute that
            // was not set.
            if (ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0) immutable_ = on;
        }
        close(fd);
    }
    fs::path path_;
    bool immutable_ = false;
};

}  // namespace

// A file another program holds is somebody's progress, not a damaged file: it is never moved
// aside. Held while the store opens (a file in rollback-journal mode, as another tool may leave
// it), the session starts from nothing rather than write over it; held by a writer of a WAL
// file, the store reads it and keeps its changes until the file is free.
TEST_F(PreferenceStoreTest, ABusyFileIsNeverTakenForADamagedOne) {
    fs::path file = dir / "prefs.sqlite";
    {
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        // The table is made through SQLite directly, not by a store, so the file stays in SQLite's
        // default rollback-journal mode. It holds Coin as 701.
        sqlite3_exec(db,
                     "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                     "value NOT NULL) WITHOUT ROWID; INSERT INTO prefs VALUES('Coin', 0, 701);",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    {
        // Declared before the store and so released after it: even the store's destructor meets
        // the lock, and the 3 set below cannot replace the saved 701.
        ForeignLock lock(file);
        LogCapture captured;
        PreferenceStore store(file);
        EXPECT_EQ(store.GetCondition(), PreferenceStore::Condition::NotKept);
        EXPECT_TRUE(captured.Contains("in use by another program")) << store.Problem();
        EXPECT_FALSE(captured.Contains("moved to"));
        store.SetInt("Coin", 3);
    }
    EXPECT_FALSE(HasCorruptCopy(dir));
    {
        PreferenceStore store(file);  // now in WAL mode
        EXPECT_EQ(store.GetInt("Coin"), 701);
        // Taken after the store has opened and read the file, so this time only writing is
        // blocked.
        ForeignLock lock(file);
        LogCapture captured;
        store.SetInt("Coin", 702);
        // Ten failed commits must give one message, so a caller that commits on every frame does
        // not flood the log.
        for (int frame = 0; frame < 10; ++frame) EXPECT_FALSE(store.Commit());
        EXPECT_EQ(captured.Count("in use by another program"), 1);
        lock.Release();
        // The 702 was held through the failed attempts, so it is written now without being set
        // again.
        EXPECT_TRUE(store.Commit());
        EXPECT_EQ(store.GetCondition(), PreferenceStore::Condition::Kept);
    }
    EXPECT_FALSE(HasCorruptCopy(dir));
    PreferenceStore reopened(file);
    EXPECT_EQ(reopened.GetInt("Coin"), 702);
}

// A lock released within the busy time-out is simply waited for.
TEST_F(PreferenceStoreTest, AShortForeignTransactionIsWaitedFor) {
    fs::path file = dir / "prefs.sqlite";
    {
        PreferenceStore store(file);
        store.SetInt("Coin", 76);
    }
    // Held before the store opens, so the constructor itself has to wait for the other thread to
    // let go.
    ForeignLock lock(file);
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        lock.Release();
    });
    PreferenceStore store(file);
    // The thread uses the lock object, so it must finish before that object is destroyed, and a
    // thread still joinable at its end would stop the program.
    release.join();
    EXPECT_EQ(store.GetCondition(), PreferenceStore::Condition::Kept);
    EXPECT_EQ(store.GetInt("Coin"), 76);
    store.SetInt("Coin", 77);
    EXPECT_TRUE(store.Commit());
}

// Read-only file or folder: the store says once which file and why and that progress will not
// be kept; what the file held stays readable; later commits fail quietly; nothing is moved.
TEST_F(PreferenceStoreTest, AnUnwritableStoreSaysSoOnceAndMovesNothing) {
    struct Case {
        const char* name;
        bool fileExists;
        bool protectFolder;  // else the file
        // A piece of text that Problem() must contain for this case.
        const char* why;
    };
    for (const Case& c : {Case{"read-only file", true, false, "read-only"},
                          Case{"read-only folder, no file yet", false, true, "cannot be written"},
                          Case{"read-only folder with a file", true, true, ""}}) {
        SCOPED_TRACE(c.name);
        fs::path folder = dir / c.name;
        fs::create_directories(folder);
        fs::path file = folder / "prefs.sqlite";
        if (c.fileExists) {
            // Closed at the end of this block, so the 42 is in the file before its size is taken
            // and writing is blocked.
            PreferenceStore store(file);
            store.SetInt("Coin", 42);
        }
        auto before = c.fileExists ? fs::file_size(file) : 0;
        {
            // Declared before the store, so protection is lifted only after the store has closed.
            // Its last attempt to save on destruction fails as well, and the file keeps 42.
            WriteProtect protect(c.protectFolder ? folder : file);
            // Skipping leaves the whole test, including the remaining cases; the protection is
            // still undone on the way out.
            if (!protect.Unwritable()) GTEST_SKIP() << "cannot make a file unwritable here";
            LogCapture captured;
            PreferenceStore store(file);
            EXPECT_EQ(store.GetCondition(), PreferenceStore::Condition::NotKept);
            EXPECT_NE(store.Problem().find(file.string()), std::string::npos) << store.Problem();
            EXPECT_NE(store.Problem().find(c.why), std::string::npos) << store.Problem();
            EXPECT_NE(store.Problem().find("will not be kept"), std::string::npos);
            if (c.fileExists) {
                EXPECT_EQ(store.GetInt("Coin"), 42) << "what was saved still reads";
            }
            for (int frame = 0; frame < 100; ++frame) {
                // Each round sets a new number, so there is something to write every time. The
                // last is 99, which must not turn up in the file.
                store.SetInt("Coin", frame);
                EXPECT_FALSE(store.Commit());
            }
            // This one entry covers the opening and all hundred failed commits.
            EXPECT_EQ(captured.Entries().size(), 1u) << "told once, not on every frame";
            EXPECT_FALSE(captured.Contains("moved to"));
            EXPECT_FALSE(captured.Contains("not an error"));
            EXPECT_FALSE(HasCorruptCopy(folder));
        }
        if (c.fileExists) {
            // An unchanged size and the old 42 together show that none of the hundred values
            // reached the file.
            EXPECT_EQ(fs::file_size(file), before);
            PreferenceStore reopened(file);
            EXPECT_EQ(reopened.GetInt("Coin"), 42);
        }
    }
}

TEST_F(PreferenceStoreTest, ADamagedStoreTellsWhereItsCopyWasKept) {
    fs::path file = dir / "prefs.sqlite";
    {
        std::ofstream junk(file, std::ios::binary);
        junk << std::string(4096, '\x5a');
    }
    PreferenceStore store(file);
    // Recovered is distinct from NotKept: the old file could not be used, but the store goes on
    // with a new one and can say where the old one lies.
    EXPECT_EQ(store.GetCondition(), PreferenceStore::Condition::Recovered);
    EXPECT_EQ(store.MovedTo(), dir / "prefs.sqlite.corrupt-1");
}
