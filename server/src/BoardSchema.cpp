#include "BoardSchema.h"

namespace server {

std::vector<std::string> BoardSchema(const std::string& autoId, const std::string& key) {
    return {
        // The name each player shows on the boards.
        "CREATE TABLE IF NOT EXISTS board_names (account_id " + key +
            " PRIMARY KEY, name TEXT NOT NULL, set_at BIGINT NOT NULL)",
        // Issued by RunStart; used_at is set by the one submission that recorded a run.
        "CREATE TABLE IF NOT EXISTS board_tickets (ticket TEXT PRIMARY KEY, account_id " + key +
            " NOT NULL, seed BIGINT NOT NULL, daily INTEGER NOT NULL, day TEXT NOT NULL, "
            "issued_at BIGINT NOT NULL, used_at BIGINT)",
        "CREATE INDEX IF NOT EXISTS board_tickets_issued ON board_tickets (issued_at)",
        // A recorded run with its replay, kept while it is someone's best on some board.
        "CREATE TABLE IF NOT EXISTS board_runs (run_id " + autoId + ", account_id " + key +
            " NOT NULL, height_mm BIGINT NOT NULL, frames BIGINT NOT NULL, seed BIGINT NOT NULL, "
            "build TEXT NOT NULL, hash TEXT NOT NULL, submitted_at BIGINT NOT NULL, "
            "replay TEXT NOT NULL)",
        "CREATE INDEX IF NOT EXISTS board_runs_account ON board_runs (account_id)",
        // Each player's best per board and period. Ranks read the index in order: higher
        // first (the height is stored negated so one ascending key orders everything), then
        // the earlier run, then the account id.
        "CREATE TABLE IF NOT EXISTS board_entries (board TEXT NOT NULL, period TEXT NOT NULL, "
        "account_id " +
            key +
            " NOT NULL, neg_height_mm BIGINT NOT NULL, "
            "achieved_at BIGINT NOT NULL, run_id BIGINT NOT NULL, "
            "PRIMARY KEY (board, period, account_id))",
        "CREATE INDEX IF NOT EXISTS board_entries_rank ON board_entries "
        "(board, period, neg_height_mm, achieved_at, account_id)",
        "CREATE INDEX IF NOT EXISTS board_entries_run ON board_entries (run_id)",
        "CREATE INDEX IF NOT EXISTS board_entries_account ON board_entries (account_id)",
        // The periods that have entries, newest listed first.
        "CREATE TABLE IF NOT EXISTS board_periods (board TEXT NOT NULL, period TEXT NOT NULL, "
        "PRIMARY KEY (board, period))",
    };
}

}  // namespace server
