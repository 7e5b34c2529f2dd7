#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BoardPeriod.h"
#include "BoardSql.h"

namespace server {

struct BoardKey {
    BoardKind kind = BoardKind::All;
    std::string period;  // see PeriodOf
};

struct BoardEntry {
    int64_t rank = 0;  // 1 is the best
    std::string account;
    std::string name;  // "" until the player set one
    int64_t heightMm = 0;
    int64_t achievedAtMs = 0;
    int64_t runId = 0;
};

struct Ticket {
    std::string id;
    std::string account;
    uint64_t seed = 0;
    bool daily = false;
    std::string day;  // the UTC day it was issued
    int64_t issuedAtMs = 0;
    bool used = false;
};

struct RecordedRun {
    std::string account;
    int64_t heightMm = 0;
    int64_t frames = 0;
    uint64_t seed = 0;
    std::string build;
    std::string hash;
    std::string replay;  // Base64, as submitted
    int64_t submittedAtMs = 0;
};

struct StoredRun {
    int64_t runId = 0;
    RecordedRun run;
};

// The boards' rows, on either backend. Every change is one transaction; reads of a rank count
// the index entries ahead of the player (no table scan).
class BoardStore {
public:
    // Opens the boards' tables beside the save tables of `url`. Throws StorageError.
    BoardStore(const std::string& url, int poolSize);

    void PutTicket(const Ticket& t);
    std::optional<Ticket> GetTicket(const std::string& id);
    // Forgets tickets issued before `beforeMs`.
    void PurgeTickets(int64_t beforeMs);

    // Uses up the ticket and puts the run on each board where it beats the player's best, in
    // one transaction. Nothing when the ticket was used meanwhile (nothing is written then);
    // otherwise, per board, whether the run became the player's best.
    std::optional<std::vector<bool>> Record(const std::string& ticket, const RecordedRun& run,
                                            const std::vector<BoardKey>& boards);

    std::optional<BoardEntry> EntryOf(const BoardKey& key, const std::string& account);
    std::vector<BoardEntry> Top(const BoardKey& key, int64_t limit);
    // About `limit` entries with the account's in the middle (fewer near either end).
    std::vector<BoardEntry> Around(const BoardKey& key, const BoardEntry& me, int64_t limit);
    std::optional<BoardEntry> AtRank(const BoardKey& key, int64_t rank);
    int64_t Count(const BoardKey& key);
    // The periods of a board that have entries, newest first.
    std::vector<std::string> Periods(BoardKind kind, int64_t limit);
    std::optional<std::string> Replay(int64_t runId);

    void SetName(const std::string& account, const std::string& name, int64_t nowMs);
    std::optional<std::string> NameOf(const std::string& account);
    // Takes the account off every board, with its runs, name and tickets; false when it had
    // none of them.
    bool Remove(const std::string& account);
    // Puts entries on a board as they are (replacing the same accounts'), in one transaction:
    // for moving boards between databases and for the ranking tests.
    void PutEntries(const BoardKey& key, const std::vector<BoardEntry>& entries);
    // Every stored run, oldest first, `batch` at a time (for re-verifying them).
    void ForEachRun(const std::function<void(const StoredRun&)>& visit, int64_t batch = 100);

private:
    std::unique_ptr<SqlPool> pool_;
};

}  // namespace server
