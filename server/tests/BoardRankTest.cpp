// Ranks read from the index agree with a brute-force ranking of many entries with ties, on
// each backend.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <random>

#include "BoardStore.h"
#include "ServerHarness.h"

namespace server::test {
namespace {

// Loads generated entries into one board and checks that counting, listing and lookups by account
// or rank agree with the same entries sorted in memory. Ahead is the reference order, so a sorted
// position plus one is the rank the store must give. A separate SQLite-only test opens the
// database file directly and reads the query plan for counting the entries ahead.
class BoardRankTest : public ::testing::TestWithParam<Backend> {
protected:
    std::string Url() {
        return GetParam() == Backend::Sqlite ? "sqlite://" + dir_.File("boards.db")
                                             : FreshPostgresUrl();
    }
    TempDir dir_;
};

// Higher first; an equal height achieved earlier first; then by account id.
bool Ahead(const BoardEntry& a, const BoardEntry& b) {
    if (a.heightMm != b.heightMm) return a.heightMm > b.heightMm;
    if (a.achievedAtMs != b.achievedAtMs) return a.achievedAtMs < b.achievedAtMs;
    // Accounts in the test are distinct, so this makes the order total and the unstable std::sort
    // has only one possible result.
    return a.account < b.account;
}

TEST_P(BoardRankTest, RanksMatchABruteForceRankingOfAHundredThousandEntriesWithTies) {
    BoardStore store(Url(), 2);
    BoardKey key{BoardKind::Week, "2027-W01"};
    std::mt19937_64 random(20270101);
    // Few heights and few moments, so equal heights and equal (height, time) pairs abound.
    std::uniform_int_distribution<int64_t> height(0, 1999), when(0, 499);
    // 100000 entries over 2000 heights average 50 per height, and over 1000000 (height, time)
    // pairs thousands still share both, so the account id has to decide.
    std::vector<BoardEntry> entries(100000);
    for (size_t i = 0; i < entries.size(); ++i) {
        // The index keeps accounts distinct even when the random number repeats.
        entries[i].account = "p" + std::to_string(random() % 1000000000) + "-" + std::to_string(i);
        entries[i].heightMm = height(random);
        entries[i].achievedAtMs = 1798761600000 + when(random);
    }
    store.PutEntries(key, entries);
    // Another board and period beside it must not count.
    store.PutEntries({BoardKind::Week, "2026-W53"}, {BoardEntry{0, "p-other", "", 999999, 0, 0}});
    // Same period text, other kind: at 999999 against at most 1999, a stray row would take rank 1
    // and shift every other rank.
    store.PutEntries({BoardKind::Day, "2027-W01"}, {BoardEntry{0, "p-other", "", 999999, 0, 0}});

    std::vector<BoardEntry> ranked = entries;
    std::sort(ranked.begin(), ranked.end(), Ahead);
    ASSERT_EQ(store.Count(key), 100000);

    auto top = store.Top(key, 100);
    ASSERT_EQ(top.size(), 100u);
    for (size_t i = 0; i < top.size(); ++i) {
        EXPECT_EQ(top[i].rank, static_cast<int64_t>(i) + 1);
        EXPECT_EQ(top[i].account, ranked[i].account) << i;
    }
    std::uniform_int_distribution<size_t> pick(0, ranked.size() - 1);
    std::vector<size_t> checks = {0, 1, ranked.size() - 1};
    for (int i = 0; i < 300; ++i) checks.push_back(pick(random));
    for (size_t at : checks) {
        const BoardEntry& want = ranked[at];
        auto got = store.EntryOf(key, want.account);
        ASSERT_TRUE(got) << want.account;
        EXPECT_EQ(got->rank, static_cast<int64_t>(at) + 1) << want.account;
        EXPECT_EQ(got->heightMm, want.heightMm);
        auto byRank = store.AtRank(key, static_cast<int64_t>(at) + 1);
        ASSERT_TRUE(byRank);
        EXPECT_EQ(byRank->account, want.account);
    }
    // A window of 7 centred on rank 1 would start at -2, and one on rank 99999 would end at
    // 100002. Seven rows are still expected, so near an end the window must slide, not shrink.
    for (size_t at : {size_t{0}, size_t{3}, size_t{50000}, ranked.size() - 2}) {
        auto me = store.EntryOf(key, ranked[at].account);
        auto around = store.Around(key, *me, 7);
        ASSERT_FALSE(around.empty());
        for (const auto& e : around) {
            // Stops the test before a rank of 0 could wrap to a huge index in the next line.
            ASSERT_GE(e.rank, 1);
            EXPECT_EQ(e.account, ranked[static_cast<size_t>(e.rank - 1)].account) << e.rank;
        }
        EXPECT_EQ(around.size(), 7u);
        EXPECT_TRUE(std::any_of(around.begin(), around.end(),
                                [&](const BoardEntry& e) { return e.account == me->account; }));
    }
    EXPECT_FALSE(store.AtRank(key, 100001));
    EXPECT_FALSE(store.EntryOf(key, "nobody"));
}

TEST(BoardRankIndex, SqliteCountsTheEntriesAheadFromTheIndex) {
    // The store below lives only inside its braces: it leaves the tables and index in the file and
    // is gone before the raw connection opens.
    TempDir dir;
    { BoardStore store("sqlite://" + dir.File("b.db"), 1); }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dir.File("b.db").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    // The row comparison goes column by column, like Ahead with the height negated: height 6 is -6
    // < -5 and so ahead, and an equal height counts when its time is below 1.
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "EXPLAIN QUERY PLAN SELECT count(*) FROM board_entries WHERE "
                                 "board = 'all' AND period = '' AND "
                                 "(neg_height_mm, achieved_at, account_id) < (-5, 1, 'a')",
                                 -1, &s, nullptr),
              SQLITE_OK);
    std::string plan;
    while (sqlite3_step(s) == SQLITE_ROW) {
        plan += reinterpret_cast<const char*>(sqlite3_column_text(s, 3));
        plan += "\n";
    }
    // The statement must be finalized first, or sqlite3_close would refuse with SQLITE_BUSY.
    sqlite3_finalize(s);
    sqlite3_close(db);
    EXPECT_NE(plan.find("COVERING INDEX board_entries_rank"), std::string::npos) << plan;
    EXPECT_NE(plan.find("neg_height_mm"), std::string::npos) << plan;  // a range, not a scan
}

INSTANTIATE_TEST_SUITE_P(Backends, BoardRankTest,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return BackendName(info.param); });

}  // namespace
}  // namespace server::test
