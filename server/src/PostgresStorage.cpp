#include "PostgresStorage.h"

#include <libpq-fe.h>

#include <algorithm>
#include <array>
#include <utility>

namespace server {
namespace {

// Saves sent in one pipeline at most; bounds what either side buffers while the other writes.
constexpr size_t kMaxGroup = 64;

constexpr int64_t kSchemaLockKey = 0x636f6d626f;  // any constant shared by all instances

// Each statement tolerates an existing table, because the whole list runs at every start.
const char* const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS accounts (account_id TEXT PRIMARY KEY, seq BIGINT NOT NULL, "
    "data TEXT NOT NULL, saved_at BIGINT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS save_history (account_id TEXT NOT NULL, seq BIGINT NOT NULL, "
    "data TEXT NOT NULL, saved_at BIGINT NOT NULL, PRIMARY KEY (account_id, seq))",
    "CREATE TABLE IF NOT EXISTS message_log (id BIGSERIAL PRIMARY KEY, logged_at BIGINT NOT NULL, "
    "account_id TEXT NOT NULL, message TEXT NOT NULL, savedata TEXT NOT NULL)",
};

struct Prepared {
    const char* name;
    const char* sql;
};

// A save adds version seq and drops version seq - 10, the one that falls out of the history:
// every save does both, so an account's history is always its last ten versions. (Naming the
// one version, not "all up to it", matters here: the versions dropped earlier stay in the
// index as dead entries until a vacuum, and a range scan would step over all of them on every
// save of a busy account.)
const Prepared kStatements[] = {
    {"load", "SELECT seq, saved_at, data FROM accounts WHERE account_id = $1"},
    {"save",
     "WITH up AS (INSERT INTO accounts (account_id, seq, data, saved_at) VALUES ($1, 1, $2, $3) "
     "ON CONFLICT (account_id) DO UPDATE SET seq = accounts.seq + 1, data = EXCLUDED.data, "
     "saved_at = EXCLUDED.saved_at RETURNING seq), "
     "h AS (INSERT INTO save_history (account_id, seq, data, saved_at) "
     "SELECT $1, seq, $2, $3 FROM up), "
     "d AS (DELETE FROM save_history WHERE account_id = $1 "
     "AND seq = (SELECT seq FROM up) - 10) "
     "SELECT seq FROM up"},
    {"history",
     "SELECT seq, saved_at, data FROM save_history WHERE account_id = $1 "
     "ORDER BY seq DESC LIMIT 10"},
    {"delete",
     "WITH a AS (DELETE FROM accounts WHERE account_id = $1 RETURNING 1), "
     "h AS (DELETE FROM save_history WHERE account_id = $1 RETURNING 1), "
     "l AS (DELETE FROM message_log WHERE account_id = $1) "
     "SELECT (SELECT count(*) FROM a) + (SELECT count(*) FROM h)"},
    {"log",
     "WITH i AS (INSERT INTO message_log (logged_at, account_id, message, savedata) "
     "VALUES ($1, $2, $3, $4) RETURNING id) "
     "DELETE FROM message_log WHERE id <= (SELECT id FROM i) - $5"},
    {"loglist",
     "SELECT id, logged_at, account_id, message, savedata FROM message_log "
     "ORDER BY id DESC LIMIT $1"},
    {"ping", "SELECT 1"},
};

// Owns one PGresult.
class Result {
public:
    explicit Result(PGresult* r) : r_(r) {}
    ~Result() { PQclear(r_); }
    // The moved-from object holds null, which PQclear accepts, so the result is freed once.
    Result(Result&& o) noexcept : r_(std::exchange(o.r_, nullptr)) {}
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    PGresult* get() const { return r_; }
    int Rows() const { return PQntuples(r_); }
    std::string Text(int row, int col) const {
        return std::string(PQgetvalue(r_, row, col),
                           static_cast<size_t>(PQgetlength(r_, row, col)));
    }
    // Numbers arrive as text. The columns read this way are NOT NULL integers, counts or a
    // coalesced maximum, so there are digits to parse.
    int64_t Int(int row, int col) const { return std::stoll(Text(row, col)); }

private:
    PGresult* r_;
};

// Accepts both success codes, because the advisory lock call is a SELECT that returns a row while
// the other statements return none.
void ExecOrThrow(PGconn* c, const char* sql) {
    Result r(PQexec(c, sql));
    auto st = PQresultStatus(r.get());
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
        throw StorageError(std::string("postgresql: ") + PQerrorMessage(c));
    }
}

}  // namespace

class PostgresStorage::Connection {
public:
    explicit Connection(const std::string& url) {
        conn_ = PQconnectdb(url.c_str());
        Setup();
    }
    ~Connection() { PQfinish(conn_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // A broken connection is re-established before it is used again.
    void EnsureUsable() {
        if (PQstatus(conn_) == CONNECTION_OK && !broken_) return;
        PQreset(conn_);
        // Cleared before Setup, which sets it again if the connection or a prepare fails, so the
        // next borrower tries once more.
        broken_ = false;
        Setup();
    }

    // The pointers refer to the strings in `params`, which must stay alive until the call returns.
    // No formats are passed, so every parameter travels as NUL-terminated text and libpq ignores
    // the lengths.
    template <size_t N>
    Result Run(const char* name, const std::array<std::string, N>& params) {
        std::array<const char*, N> values{};
        std::array<int, N> lengths{};
        for (size_t i = 0; i < N; ++i) {
            values[i] = params[i].c_str();
            lengths[i] = static_cast<int>(params[i].size());
        }
        Result r(PQexecPrepared(conn_, name, static_cast<int>(N), values.data(), lengths.data(),
                                nullptr, 0));
        auto st = PQresultStatus(r.get());
        if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
            // A statement can fail on a healthy connection, which then stays in use. Only a lost
            // connection is marked, and the failed statement is not retried.
            if (PQstatus(conn_) != CONNECTION_OK) broken_ = true;
            throw StorageError(std::string("postgresql: ") + PQerrorMessage(conn_));
        }
        return r;
    }

    // Sends every save of `group` in one pipeline that commits them together; their seqs in
    // order, or nothing when the group failed (then nothing of it was kept).
    template <class Save>
    std::optional<std::vector<int64_t>> RunSaveGroup(const std::vector<Save*>& group) {
        if (PQenterPipelineMode(conn_) != 1) return std::nullopt;
        bool sent = true;
        for (const Save* save : group) {
            std::string now = std::to_string(save->now);
            const char* values[] = {save->account.c_str(), save->data.c_str(), now.c_str()};
            const int lengths[] = {static_cast<int>(save->account.size()),
                                   static_cast<int>(save->data.size()),
                                   static_cast<int>(now.size())};
            if (PQsendQueryPrepared(conn_, "save", 3, values, lengths, nullptr, 0) != 1) {
                sent = false;
                break;
            }
        }
        // The Sync ends the one transaction the whole pipeline ran in.
        if (PQpipelineSync(conn_) != 1) sent = false;
        std::vector<int64_t> seqs;
        bool ok = sent;
        // Every result up to the Sync's is read, whatever failed, to leave pipeline mode clean.
        for (int guard = 0; guard < 4 * static_cast<int>(kMaxGroup) + 8; ++guard) {
            PGresult* raw = PQgetResult(conn_);
            if (!raw) continue;  // the end of one query's results
            Result r(raw);
            auto st = PQresultStatus(raw);
            if (st == PGRES_PIPELINE_SYNC) break;
            if (st == PGRES_TUPLES_OK && r.Rows() == 1) {
                seqs.push_back(r.Int(0, 0));
            } else {
                ok = false;
                if (PQstatus(conn_) != CONNECTION_OK) break;
            }
        }
        if (PQexitPipelineMode(conn_) != 1 || PQstatus(conn_) != CONNECTION_OK) broken_ = true;
        if (!ok || seqs.size() != group.size()) return std::nullopt;
        return seqs;
    }

private:
    // Prepared statements belong to one server session, so this runs after the first connect and
    // after each reset.
    void Setup() {
        if (PQstatus(conn_) != CONNECTION_OK) {
            broken_ = true;
            throw StorageError(std::string("cannot connect to PostgreSQL: ") +
                               PQerrorMessage(conn_));
        }
        for (const auto& p : kStatements) {
            Result r(PQprepare(conn_, p.name, p.sql, 0, nullptr));
            if (PQresultStatus(r.get()) != PGRES_COMMAND_OK) {
                broken_ = true;
                throw StorageError(std::string("postgresql prepare ") + p.name + ": " +
                                   PQerrorMessage(conn_));
            }
        }
    }
    friend class PostgresStorage;
    PGconn* conn_ = nullptr;
    bool broken_ = false;
};

// Borrows a pooled connection for one operation.
class PostgresStorage::Lease {
public:
    // If Take throws, the destructor does not run, so Take itself must return the connection. A
    // thread that already holds a Lease must not open a second: with a pool of one it would wait
    // for itself forever.
    explicit Lease(PostgresStorage& s) : s_(s), c_(s.Take()) {}
    ~Lease() { s_.Give(std::move(c_)); }
    Connection* operator->() { return c_.get(); }

private:
    PostgresStorage& s_;
    std::unique_ptr<Connection> c_;
};

PostgresStorage::PostgresStorage(const std::string& url, int poolSize) : url_(url) {
    // The schema is created once, under an advisory lock, so instances starting together on
    // an empty database do not race each other.
    {
        PGconn* c = PQconnectdb(url.c_str());
        struct Finish {
            PGconn* c;
            ~Finish() { PQfinish(c); }
        } finish{c};
        if (PQstatus(c) != CONNECTION_OK) {
            throw StorageError(std::string("cannot connect to PostgreSQL: ") + PQerrorMessage(c));
        }
        ExecOrThrow(c, "SET client_min_messages = warning");
        ExecOrThrow(c, "BEGIN");
        ExecOrThrow(
            c, ("SELECT pg_advisory_xact_lock(" + std::to_string(kSchemaLockKey) + ")").c_str());
        for (const char* sql : kSchema) ExecOrThrow(c, sql);
        Result v(PQexec(c, "SELECT coalesce(max(version), 0) FROM schema_version"));
        if (PQresultStatus(v.get()) != PGRES_TUPLES_OK) {
            throw StorageError(std::string("postgresql: ") + PQerrorMessage(c));
        }
        int64_t have = v.Int(0, 0);
        if (have > kSchemaVersion) {
            throw StorageError("database schema version " + std::to_string(have) +
                               " is newer than this server (" + std::to_string(kSchemaVersion) +
                               ")");
        }
        if (have == 0) {
            ExecOrThrow(c, ("INSERT INTO schema_version (version) VALUES (" +
                            std::to_string(kSchemaVersion) + ")")
                               .c_str());
        }
        ExecOrThrow(c, "COMMIT");
    }
    for (int i = 0; i < std::max(1, poolSize); ++i) {
        idle_.push_back(std::make_unique<Connection>(url_));
    }
    // Two groups in flight keep the database busy: one is sent while the other waits for its
    // WAL flush. More would only hold pool connections that loads need.
    int committers = std::clamp(poolSize / 4, 1, 2);
    for (int i = 0; i < committers; ++i) committers_.emplace_back([this] { CommitLoop(); });
}

PostgresStorage::~PostgresStorage() {
    {
        std::lock_guard lock(savesMutex_);
        stopping_ = true;
    }
    savesQueued_.notify_all();
    for (auto& t : committers_) t.join();  // every queued save is committed first
}

void PostgresStorage::SaveAsync(std::string account, std::string data, int64_t now, SaveDone done) {
    {
        std::lock_guard lock(savesMutex_);
        if (!stopping_) {
            saves_.push_back(
                PendingSave{std::move(account), std::move(data), now, std::move(done)});
            savesQueued_.notify_one();
            return;
        }
    }
    done(std::make_exception_ptr(StorageError("storage is closing")), 0);
}

void PostgresStorage::CommitLoop() {
    for (;;) {
        std::vector<PendingSave> group;
        {
            std::unique_lock lock(savesMutex_);
            savesQueued_.wait(lock, [this] { return stopping_ || !saves_.empty(); });
            if (saves_.empty()) return;  // stopping, and nothing left
            while (!saves_.empty() && group.size() < kMaxGroup) {
                group.push_back(std::move(saves_.front()));
                saves_.pop_front();
            }
        }
        CommitGroup(group);
    }
}

void PostgresStorage::CommitGroup(std::vector<PendingSave>& group) {
    // Rows are locked in account order in every group, so two groups in flight never wait on
    // each other in a cycle; the order of one account's saves is kept.
    std::vector<PendingSave*> order;
    for (auto& save : group) order.push_back(&save);
    std::stable_sort(order.begin(), order.end(), [](const PendingSave* a, const PendingSave* b) {
        return a->account < b->account;
    });
    std::optional<std::vector<int64_t>> seqs;
    if (order.size() > 1) {
        try {
            Lease c(*this);
            seqs = c->RunSaveGroup(order);
        } catch (const StorageError&) {
            // no connection now: each save below reports it
        }
    }
    if (seqs) {
        for (size_t i = 0; i < order.size(); ++i) order[i]->done(nullptr, (*seqs)[i]);
        return;
    }
    for (PendingSave* save : order) {
        int64_t seq = 0;
        try {
            seq = Save(save->account, save->data, save->now);
        } catch (...) {
            save->done(std::current_exception(), 0);
            continue;
        }
        save->done(nullptr, seq);
    }
}

std::unique_ptr<PostgresStorage::Connection> PostgresStorage::Take() {
    std::unique_ptr<Connection> c;
    {
        std::unique_lock lock(mutex_);
        available_.wait(lock, [this] { return !idle_.empty(); });
        c = std::move(idle_.back());
        idle_.pop_back();
    }
    try {
        // Runs outside the lock, so a slow reconnect does not hold up threads using other
        // connections.
        c->EnsureUsable();
    } catch (...) {
        // Even a connection that failed goes back, or the pool would shrink with each failure and
        // finally block every caller.
        Give(std::move(c));
        throw;
    }
    return c;
}

void PostgresStorage::Give(std::unique_ptr<Connection> c) {
    {
        std::lock_guard lock(mutex_);
        idle_.push_back(std::move(c));
    }
    available_.notify_one();
}

std::optional<StoredRecord> PostgresStorage::Load(const std::string& account) {
    Lease c(*this);
    Result r = c->Run("load", std::array<std::string, 1>{account});
    if (r.Rows() == 0) return std::nullopt;
    return StoredRecord{r.Int(0, 0), r.Int(0, 1), r.Text(0, 2)};
}

int64_t PostgresStorage::Save(const std::string& account, const std::string& data, int64_t now) {
    Lease c(*this);
    Result r = c->Run("save", std::array<std::string, 3>{account, data, std::to_string(now)});
    if (r.Rows() != 1) throw StorageError("save returned no row");
    return r.Int(0, 0);
}

std::vector<StoredRecord> PostgresStorage::History(const std::string& account) {
    Lease c(*this);
    Result r = c->Run("history", std::array<std::string, 1>{account});
    std::vector<StoredRecord> out;
    for (int i = 0; i < r.Rows(); ++i) out.push_back({r.Int(i, 0), r.Int(i, 1), r.Text(i, 2)});
    return out;
}

// The count covers the account and its history, not the log, so an account with only log entries
// gives false although those entries are removed.
bool PostgresStorage::Delete(const std::string& account) {
    Lease c(*this);
    Result r = c->Run("delete", std::array<std::string, 1>{account});
    return r.Rows() == 1 && r.Int(0, 0) > 0;
}

void PostgresStorage::AppendLog(const LogEntry& e, int64_t keep) {
    Lease c(*this);
    c->Run("log", std::array<std::string, 5>{std::to_string(e.loggedAt), e.account, e.message,
                                             e.savedata, std::to_string(keep)});
}

std::vector<LogEntry> PostgresStorage::ListLog(int64_t limit) {
    Lease c(*this);
    Result r = c->Run("loglist", std::array<std::string, 1>{std::to_string(limit)});
    std::vector<LogEntry> out;
    for (int i = 0; i < r.Rows(); ++i) {
        out.push_back({r.Int(i, 0), r.Int(i, 1), r.Text(i, 2), r.Text(i, 3), r.Text(i, 4)});
    }
    return out;
}

// Borrowing can reconnect a broken connection, so this also repairs one. It waits like any other
// operation while all connections are in use.
bool PostgresStorage::Healthy() {
    try {
        Lease c(*this);
        Result r = c->Run("ping", std::array<std::string, 0>{});
        return r.Rows() == 1;
    } catch (const StorageError&) {
        return false;
    }
}

}  // namespace server
