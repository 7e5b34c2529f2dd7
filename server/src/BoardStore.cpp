/*
 * Keeps leaderboards, run tickets, replays and player names in SQL. A ticket is stored first and
 * later used up by Record, which stores the run, updates the boards it improves and drops runs
 * that no entry points to. Heights are stored negated, so one ascending order over height, time
 * and account puts the best first; the rank count, Top, Around and AtRank all depend on that same
 * order. Ranks are not stored but worked out on reading.
 */
#include "BoardStore.h"

#include "Storage.h"

namespace server {
namespace {

// Every query names its columns in this order, so one reader makes the entries.
#define ENTRY_COLUMNS                                                                \
    "e.account_id, coalesce(n.name, ''), -e.neg_height_mm, e.achieved_at, e.run_id " \
    "FROM board_entries e LEFT JOIN board_names n ON n.account_id = e.account_id "

const char* const kPutTicket =
    "INSERT INTO board_tickets (ticket, account_id, seed, daily, day, issued_at) "
    "VALUES ($1, $2, $3, $4, $5, $6)";
const char* const kGetTicket =
    "SELECT account_id, seed, daily, day, issued_at, used_at FROM board_tickets WHERE ticket = $1";
const char* const kPurgeTickets = "DELETE FROM board_tickets WHERE issued_at < $1";
// Gives a row back only if this call used the ticket; an unknown or already used one gives none.
const char* const kUseTicket =
    "UPDATE board_tickets SET used_at = $2 WHERE ticket = $1 AND used_at IS NULL "
    "RETURNING ticket";
const char* const kInsertRun =
    "INSERT INTO board_runs (account_id, height_mm, frames, seed, build, hash, submitted_at, "
    "replay) VALUES ($1, $2, $3, $4, $5, $6, $7, $8) RETURNING run_id";
const char* const kCurrentBest =
    "SELECT neg_height_mm, run_id FROM board_entries "
    "WHERE board = $1 AND period = $2 AND account_id = $3";
const char* const kPutEntry =
    "INSERT INTO board_entries (board, period, account_id, neg_height_mm, achieved_at, run_id) "
    "VALUES ($1, $2, $3, $4, $5, $6) ON CONFLICT (board, period, account_id) DO UPDATE SET "
    "neg_height_mm = excluded.neg_height_mm, achieved_at = excluded.achieved_at, "
    "run_id = excluded.run_id";
const char* const kPutPeriod =
    "INSERT INTO board_periods (board, period) VALUES ($1, $2) ON CONFLICT DO NOTHING";
// Check and delete are one statement; a run that an entry on some board still points to stays.
const char* const kDropRunIfUnused =
    "DELETE FROM board_runs WHERE run_id = $1 AND NOT EXISTS "
    "(SELECT 1 FROM board_entries WHERE run_id = $1)";
const char* const kEntryOf =
    "SELECT " ENTRY_COLUMNS "WHERE e.board = $1 AND e.period = $2 AND e.account_id = $3";
// Ahead of (h, t, a) in the index's order: one range of the index.
const char* const kCountAhead =
    "SELECT count(*) FROM board_entries WHERE board = $1 AND period = $2 AND "
    "(neg_height_mm, achieved_at, account_id) < ($3, $4, $5)";
const char* const kTop = "SELECT " ENTRY_COLUMNS
                         "WHERE e.board = $1 AND e.period = $2 "
                         "ORDER BY e.neg_height_mm, e.achieved_at, e.account_id LIMIT $3";
// Runs the order backwards so that LIMIT keeps the entries nearest the player, not the top of the
// board; Around turns them round again.
const char* const kBefore =
    "SELECT " ENTRY_COLUMNS
    "WHERE e.board = $1 AND e.period = $2 AND "
    "(e.neg_height_mm, e.achieved_at, e.account_id) < ($3, $4, $5) "
    "ORDER BY e.neg_height_mm DESC, e.achieved_at DESC, e.account_id DESC LIMIT $6";
const char* const kAfter = "SELECT " ENTRY_COLUMNS
                           "WHERE e.board = $1 AND e.period = $2 AND "
                           "(e.neg_height_mm, e.achieved_at, e.account_id) > ($3, $4, $5) "
                           "ORDER BY e.neg_height_mm, e.achieved_at, e.account_id LIMIT $6";
const char* const kAtRank =
    "SELECT " ENTRY_COLUMNS
    "WHERE e.board = $1 AND e.period = $2 "
    "ORDER BY e.neg_height_mm, e.achieved_at, e.account_id LIMIT 1 OFFSET $3";
const char* const kCount = "SELECT count(*) FROM board_entries WHERE board = $1 AND period = $2";
const char* const kPeriods =
    "SELECT period FROM board_periods WHERE board = $1 ORDER BY period DESC LIMIT $2";
const char* const kReplay = "SELECT replay FROM board_runs WHERE run_id = $1";
const char* const kSetName =
    "INSERT INTO board_names (account_id, name, set_at) VALUES ($1, $2, $3) "
    "ON CONFLICT (account_id) DO UPDATE SET name = excluded.name, set_at = excluded.set_at";
const char* const kNameOf = "SELECT name FROM board_names WHERE account_id = $1";
const char* const kRemoveEntries = "DELETE FROM board_entries WHERE account_id = $1 RETURNING 1";
const char* const kRemoveRuns = "DELETE FROM board_runs WHERE account_id = $1 RETURNING 1";
const char* const kRemoveName = "DELETE FROM board_names WHERE account_id = $1 RETURNING 1";
const char* const kRemoveTickets = "DELETE FROM board_tickets WHERE account_id = $1 RETURNING 1";
// Pages by the last run_id seen instead of an offset, so rows deleted meanwhile do not shift the
// next page.
const char* const kRunsFrom =
    "SELECT run_id, account_id, height_mm, frames, seed, build, hash, submitted_at, replay "
    "FROM board_runs WHERE run_id > $1 ORDER BY run_id LIMIT $2";

// kPutEntry for many rows in one statement.
constexpr size_t kRowsPerInsert = 100;
// Builds the text once. All rows share $1 and $2, and each adds four numbers: row 0 takes $3 to
// $6, row 99 takes $399 to $402. The static string also keeps its address, which the SQLite
// statement cache uses as its key.
const std::string& PutManyEntries() {
    static const std::string sql = [] {
        std::string s =
            "INSERT INTO board_entries (board, period, account_id, neg_height_mm, achieved_at, "
            "run_id) VALUES ";
        for (size_t i = 0; i < kRowsPerInsert; ++i) {
            size_t p = i * 4;
            s += (i ? ", ($1, $2, $" : "($1, $2, $") + std::to_string(p + 3) + ", $" +
                 std::to_string(p + 4) + ", $" + std::to_string(p + 5) + ", $" +
                 std::to_string(p + 6) + ")";
        }
        return s +
               " ON CONFLICT (board, period, account_id) DO UPDATE SET "
               "neg_height_mm = excluded.neg_height_mm, achieved_at = excluded.achieved_at, "
               "run_id = excluded.run_id";
    }();
    return sql;
}

// The cell numbers follow ENTRY_COLUMNS, which already turns the height positive again; the rank
// is not in the row, so the caller supplies it.
BoardEntry ReadEntry(const SqlRow& r, int64_t rank) {
    return BoardEntry{rank, r.Text(0), r.Text(1), r.Int(2), r.Int(3), r.Int(4)};
}

std::string Board(const BoardKey& k) {
    return BoardKindName(k.kind);
}

}  // namespace

BoardStore::BoardStore(const std::string& url, int poolSize) : pool_(OpenBoardSql(url, poolSize)) {}

void BoardStore::PutTicket(const Ticket& t) {
    pool_->With([&](SqlConnection& c) {
        // The seed is cast to the signed type here and back in GetTicket, which keeps its bits.
        // used_at is not set, as NULL means unused.
        c.Run(kPutTicket, {t.id, t.account, static_cast<int64_t>(t.seed), int64_t{t.daily}, t.day,
                           t.issuedAtMs});
    });
}

// The used flag is only a snapshot; the binding check is the one Record makes when it uses the
// ticket up.
std::optional<Ticket> BoardStore::GetTicket(const std::string& id) {
    return pool_->With([&](SqlConnection& c) -> std::optional<Ticket> {
        auto rows = c.Run(kGetTicket, {id});
        if (rows.empty()) return std::nullopt;
        const SqlRow& r = rows[0];
        return Ticket{
            id,       r.Text(0), static_cast<uint64_t>(r.Int(1)), r.Int(2) != 0, r.Text(3),
            r.Int(4), !r.Null(5)};
    });
}

void BoardStore::PurgeTickets(int64_t beforeMs) {
    pool_->With([&](SqlConnection& c) { c.Run(kPurgeTickets, {beforeMs}); });
}

std::optional<std::vector<bool>> BoardStore::Record(const std::string& ticket,
                                                    const RecordedRun& run,
                                                    const std::vector<BoardKey>& boards) {
    return pool_->InTransaction([&](SqlConnection& c) -> std::optional<std::vector<bool>> {
        // First, so that of two submissions of one ticket only one gets past this line.
        if (c.Run(kUseTicket, {ticket, run.submittedAtMs}).empty()) return std::nullopt;
        // Stored before the boards are looked at, since their entries need the run_id.
        int64_t runId = c.Run(kInsertRun, {run.account, run.heightMm, run.frames,
                                           static_cast<int64_t>(run.seed), run.build, run.hash,
                                           run.submittedAtMs, run.replay})
                            .at(0)
                            .Int(0);
        std::vector<bool> best;
        std::vector<int64_t> replaced;
        for (const auto& key : boards) {
            auto current = c.Run(kCurrentBest, {Board(key), key.period, run.account});
            // Only a higher run replaces the best: an equal one came later and ranks lower.
            bool better = current.empty() || -current[0].Int(0) < run.heightMm;
            // With a best of 12000 mm stored as -12000, a run of 12500 is better and one of 12000
            // is not. The answers keep the order of boards.
            best.push_back(better);
            if (!better) continue;
            // Noted before kPutEntry overwrites the row's run_id.
            if (!current.empty()) replaced.push_back(current[0].Int(1));
            c.Run(kPutEntry,
                  {Board(key), key.period, run.account, -run.heightMm, run.submittedAtMs, runId});
            c.Run(kPutPeriod, {Board(key), key.period});
        }
        // Replays are kept only while they are someone's best somewhere.
        replaced.push_back(runId);
        // Waits until all boards are done, as a run beaten on one may still be the best on
        // another. The new run is listed too, so one that improved nothing goes again while its
        // ticket stays used. If a run is listed twice, the second delete finds nothing.
        for (int64_t id : replaced) c.Run(kDropRunIfUnused, {id});
        return best;
    });
}

std::optional<BoardEntry> BoardStore::EntryOf(const BoardKey& key, const std::string& account) {
    return pool_->With([&](SqlConnection& c) -> std::optional<BoardEntry> {
        auto rows = c.Run(kEntryOf, {Board(key), key.period, account});
        if (rows.empty()) return std::nullopt;
        BoardEntry e = ReadEntry(rows[0], 0);
        // The height is negated again to match the stored column. With nobody ahead the rank is 1,
        // with 41 ahead it is 42; there are no ties, since the account is the last part of the
        // order.
        e.rank =
            1 + c.Run(kCountAhead, {Board(key), key.period, -e.heightMm, e.achievedAtMs, e.account})
                    .at(0)
                    .Int(0);
        return e;
    });
}

std::vector<BoardEntry> BoardStore::Top(const BoardKey& key, int64_t limit) {
    return pool_->With([&](SqlConnection& c) {
        std::vector<BoardEntry> out;
        for (const auto& r : c.Run(kTop, {Board(key), key.period, limit})) {
            out.push_back(ReadEntry(r, static_cast<int64_t>(out.size()) + 1));
        }
        return out;
    });
}

// me must carry its rank, as EntryOf returns it: it is not read again, and the other ranks are
// counted from it. limit must be at least 1.
std::vector<BoardEntry> BoardStore::Around(const BoardKey& key, const BoardEntry& me,
                                           int64_t limit) {
    return pool_->With([&](SqlConnection& c) {
        // Up to limit - 1 on either side; the window then centres on the player where it can
        // and takes more from the other side near either end.
        std::vector<SqlValue> at = {Board(key),      key.period, -me.heightMm,
                                    me.achievedAtMs, me.account, limit - 1};
        auto before = c.Run(kBefore, at);
        auto after = c.Run(kAfter, at);
        size_t others = static_cast<size_t>(limit - 1);
        // Half the others go ahead, or more if too few follow. With limit 11 there are 10 others:
        // 10 before and 3 after give max(5, 7) = 7 ahead and 3 behind, while 2 before and 10 after
        // give 2 ahead and 8 behind.
        size_t ahead =
            std::min(before.size(), std::max(others / 2, others - std::min(others, after.size())));
        size_t behind = std::min(after.size(), others - ahead);
        std::vector<BoardEntry> out;
        int64_t rank = me.rank - static_cast<int64_t>(ahead);
        // before is nearest first, so it is read from the back. For rank 50 with 7 ahead this
        // numbers 43 to 49 and leaves rank at 50, which is why the loop over after increments
        // first.
        for (size_t i = ahead; i-- > 0;) out.push_back(ReadEntry(before[i], rank++));
        out.push_back(me);
        for (size_t i = 0; i < behind; ++i) out.push_back(ReadEntry(after[i], ++rank));
        return out;
    });
}

std::optional<BoardEntry> BoardStore::AtRank(const BoardKey& key, int64_t rank) {
    return pool_->With([&](SqlConnection& c) -> std::optional<BoardEntry> {
        // Rank 1 is offset 0; a rank past the last entry gives no row and so nothing.
        auto rows = c.Run(kAtRank, {Board(key), key.period, rank - 1});
        if (rows.empty()) return std::nullopt;
        return ReadEntry(rows[0], rank);
    });
}

int64_t BoardStore::Count(const BoardKey& key) {
    return pool_->With([&](SqlConnection& c) {
        // count(*) gives one row even for an empty board, so at(0) finds it and the result is 0.
        return c.Run(kCount, {Board(key), key.period}).at(0).Int(0);
    });
}

std::vector<std::string> BoardStore::Periods(BoardKind kind, int64_t limit) {
    return pool_->With([&](SqlConnection& c) {
        std::vector<std::string> out;
        for (const auto& r : c.Run(kPeriods, {std::string(BoardKindName(kind)), limit})) {
            out.push_back(r.Text(0));
        }
        return out;
    });
}

// Nothing for an unknown run, or for one Record dropped because no entry pointed to it.
std::optional<std::string> BoardStore::Replay(int64_t runId) {
    return pool_->With([&](SqlConnection& c) -> std::optional<std::string> {
        auto rows = c.Run(kReplay, {runId});
        if (rows.empty()) return std::nullopt;
        return rows[0].Text(0);
    });
}

void BoardStore::SetName(const std::string& account, const std::string& name, int64_t nowMs) {
    // Names live apart from the entries and are joined on reading, so a new name shows on all the
    // account's entries at once.
    pool_->InTransaction([&](SqlConnection& c) { c.Run(kSetName, {account, name, nowMs}); });
}

std::optional<std::string> BoardStore::NameOf(const std::string& account) {
    return pool_->With([&](SqlConnection& c) -> std::optional<std::string> {
        auto rows = c.Run(kNameOf, {account});
        if (rows.empty()) return std::nullopt;
        return rows[0].Text(0);
    });
}

bool BoardStore::Remove(const std::string& account) {
    return pool_->InTransaction([&](SqlConnection& c) {
        bool any = false;
        for (const char* sql : {kRemoveEntries, kRemoveRuns, kRemoveName, kRemoveTickets}) {
            // The query stands left of ||, so it runs even when any is already true; RETURNING 1
            // gives one row per deleted row.
            any = !c.Run(sql, {account}).empty() || any;
        }
        return any;
    });
}

// Unlike Record, this overwrites an account's entry even with a lower height. rank and name are
// ignored, and runs are not copied: runId is stored as given.
void BoardStore::PutEntries(const BoardKey& key, const std::vector<BoardEntry>& entries) {
    pool_->InTransaction([&](SqlConnection& c) {
        size_t i = 0;
        // 250 entries make two statements of 100 rows; the other 50 go one by one below.
        for (; i + kRowsPerInsert <= entries.size(); i += kRowsPerInsert) {
            std::vector<SqlValue> values = {Board(key), key.period};
            for (size_t k = i; k < i + kRowsPerInsert; ++k) {
                const BoardEntry& e = entries[k];
                values.insert(values.end(), {e.account, -e.heightMm, e.achievedAtMs, e.runId});
            }
            // PostgreSQL refuses an upsert that hits one row twice, so an account may not appear
            // twice in a batch.
            c.Run(PutManyEntries().c_str(), values);
        }
        for (; i < entries.size(); ++i) {
            const BoardEntry& e = entries[i];
            c.Run(kPutEntry,
                  {Board(key), key.period, e.account, -e.heightMm, e.achievedAtMs, e.runId});
        }
        // An empty list must not make the period show up in Periods.
        if (!entries.empty()) c.Run(kPutPeriod, {Board(key), key.period});
    });
}

void BoardStore::ForEachRun(const std::function<void(const StoredRun&)>& visit, int64_t batch) {
    int64_t after = 0;
    for (;;) {
        // Only the read is inside With; visit gets the fetched rows afterwards. Starting after 0
        // covers ids from 1 up, and the walk ends at the first empty page.
        auto rows = pool_->With([&](SqlConnection& c) { return c.Run(kRunsFrom, {after, batch}); });
        if (rows.empty()) return;
        for (const auto& r : rows) {
            StoredRun s;
            s.runId = r.Int(0);
            // Cells 7 and 8 swap places: the query has submitted_at before replay, RecordedRun the
            // other way round.
            s.run = RecordedRun{r.Text(1), r.Int(2),  r.Int(3),  static_cast<uint64_t>(r.Int(4)),
                                r.Text(5), r.Text(6), r.Text(8), r.Int(7)};
            after = s.runId;
            visit(s);
        }
    }
}

}  // namespace server
