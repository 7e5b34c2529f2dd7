// The in-memory records of the SQLite storage: answered from memory, never older than a
// write that was answered before the load, whichever process made it.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "RecordCache.h"
#include "SqliteStorage.h"

namespace server::test {
namespace {

class ScratchDir {
public:
    ScratchDir() {
        char name[] = "/tmp/cc-cache-XXXXXX";
        path_ = ::mkdtemp(name);
    }
    ~ScratchDir() { std::filesystem::remove_all(path_); }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

StoredRecord Record(int64_t seq, const std::string& data) {
    return StoredRecord{seq, 1000 + seq, data};
}

TEST(RecordCache, AnswersFromMemoryUntilAWriteOrAForeignCommit) {
    ScratchDir dir;
    ChangeCounter mine(dir.File("db-changes"));
    ChangeCounter theirs(dir.File("db-changes"));  // another process on the same file
    ASSERT_TRUE(mine.Valid());
    RecordCache cache(64, &mine);

    RecordCache::Lookup miss = cache.Find("a");
    EXPECT_FALSE(miss.hit);
    cache.Fill("a", Record(1, "one"), miss.ticket);
    RecordCache::Lookup hit = cache.Find("a");
    ASSERT_TRUE(hit.hit);
    EXPECT_EQ(hit.record->data, "one");

    // Our own writes update the entry and do not count as foreign.
    cache.Wrote("a", Record(2, "two"));
    EXPECT_EQ(cache.Find("a").record->data, "two");
    cache.Wrote("b", std::nullopt);
    RecordCache::Lookup gone = cache.Find("b");
    EXPECT_TRUE(gone.hit);
    EXPECT_FALSE(gone.record.has_value());
    EXPECT_TRUE(cache.Find("a").hit);

    // Somebody else committed: nothing cached may be trusted any more.
    theirs.Bump();
    EXPECT_FALSE(cache.Find("a").hit);
    EXPECT_FALSE(cache.Find("b").hit);
}

TEST(RecordCache, AReadOvertakenByAWriteIsNotKept) {
    RecordCache cache(64, nullptr);
    RecordCache::Lookup miss = cache.Find("a");
    // The database answered "one" to that lookup, but a save committed before it came back.
    cache.Wrote("a", Record(2, "two"));
    cache.Fill("a", Record(1, "one"), miss.ticket);
    EXPECT_EQ(cache.Find("a").record->data, "two");
}

TEST(RecordCache, StaysWithinItsCapacity) {
    RecordCache cache(16, nullptr);
    for (int i = 0; i < 1000; ++i) {
        std::string account = "acc-" + std::to_string(i);
        cache.Fill(account, Record(1, account), cache.Find(account).ticket);
    }
    int cached = 0;
    for (int i = 0; i < 1000; ++i) cached += cache.Find("acc-" + std::to_string(i)).hit;
    EXPECT_GT(cached, 0);
    EXPECT_LE(cached, 16);
}

// Two storages on one file stand for the server and an operator's command run beside it.
TEST(RecordCache, SqliteLoadsSeeWritesOfAnotherProcess) {
    ScratchDir dir;
    SqliteStorage server(dir.File("save.db"), 2, 16u << 20, 1000);
    SqliteStorage admin(dir.File("save.db"), 1);
    server.Save("p", "v1", 10);
    ASSERT_EQ(server.Load("p")->data, "v1");

    admin.Save("p", "v2", 11);
    EXPECT_EQ(server.Load("p")->data, "v2");
    EXPECT_EQ(server.Load("p")->seq, 2);

    ASSERT_FALSE(server.Load("q").has_value());  // cached as absent
    admin.Save("q", "q1", 12);
    ASSERT_TRUE(server.Load("q").has_value());

    admin.Delete("p");
    EXPECT_FALSE(server.Load("p").has_value());
    server.Save("p", "v3", 13);
    EXPECT_EQ(server.Load("p")->data, "v3");
    EXPECT_EQ(admin.Load("p")->data, "v3");
}

}  // namespace
}  // namespace server::test
