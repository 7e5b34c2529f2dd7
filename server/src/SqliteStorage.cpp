/*
 * Stores save records and a message log in one SQLite file, with all row changes made by a single
 * writer thread and reads served by a pool of leased connections. A write becomes a Job: its work
 * runs inside the transaction shared by everything queued at that moment, then committed updates
 * the record cache, then done answers the caller. The blocking calls wrap the queued path in a
 * promise and wait on its future. Load tries the cache before it borrows a reader. Closing drains
 * the queue first, and only then lets the checkpoint thread make its last pass.
 */
#include "SqliteStorage.h"

#include <sqlite3.h>

#include <chrono>
#include <functional>
#include <future>

namespace server {
namespace {

// Run each time the writer connection opens, so each statement must do no harm when its table
// already exists. accounts holds one current row per account, while save_history holds a copy of
// each recent save, the current one included.
const char* const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS accounts (account_id TEXT PRIMARY KEY, seq INTEGER NOT NULL, "
    "data TEXT NOT NULL, saved_at INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS save_history (account_id TEXT NOT NULL, seq INTEGER NOT NULL, "
    "data TEXT NOT NULL, saved_at INTEGER NOT NULL, PRIMARY KEY (account_id, seq))",
    "CREATE TABLE IF NOT EXISTS message_log (id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "logged_at INTEGER NOT NULL, account_id TEXT NOT NULL, message TEXT NOT NULL, "
    "savedata TEXT NOT NULL)",
};

// A prepared statement, reset after each use so it can be run again.
class Statement {
public:
    // PERSISTENT tells SQLite that the statement will be kept and reused for long. If preparing
    // fails, stmt_ stays null and the destructor does not run, so nothing is left to finalize.
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) !=
            SQLITE_OK) {
            throw StorageError(std::string("sqlite prepare failed: ") + sqlite3_errmsg(db));
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's string may go away before the
    // statement runs. Parameters count from 1, while the columns read by Int and Text count from
    // 0.
    Statement& Bind(int i, const std::string& text) {
        Check(sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()),
                                SQLITE_TRANSIENT));
        return *this;
    }
    Statement& Bind(int i, int64_t v) {
        Check(sqlite3_bind_int64(stmt_, i, v));
        return *this;
    }
    // True while a row is available.
    bool Step() {
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        // The message is copied first because later calls on the connection may replace it. The
        // reset then leaves the statement ready for its next use even though this one throws.
        std::string msg = sqlite3_errmsg(db_);
        Reset();
        throw StorageError("sqlite step failed: " + msg);
    }
    // For statements whose rows nobody needs. It steps to the end and resets, so the bindings must
    // be set again before the next run.
    void Run() {
        while (Step()) {
        }
        Reset();
    }
    int64_t Int(int col) { return sqlite3_column_int64(stmt_, col); }
    std::string Text(int col) {
        // The order matters: sqlite3_column_text may convert the value to UTF-8, and
        // sqlite3_column_bytes then gives the length of that form. Using the length keeps embedded
        // zero bytes, and NULL becomes an empty string.
        auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, col)))
                 : std::string();
    }
    void Reset() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }

private:
    void Check(int rc) {
        if (rc != SQLITE_OK) throw StorageError(std::string("sqlite bind: ") + sqlite3_errmsg(db_));
    }
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Resets a statement when a read leaves early.
struct ResetOnExit {
    // A statement left on a row keeps its read snapshot open, which holds back checkpoints, or
    // counts as a write in progress, which makes COMMIT fail. A second reset after a failed Step
    // does no harm.
    Statement& s;
    ~ResetOnExit() { s.Reset(); }
};

// For one-off SQL without parameters. SQLite allocates the error text, so it is copied into a
// string and released before the throw.
void Exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = err ? err : "unknown error";
        sqlite3_free(err);
        throw StorageError(std::string("sqlite: ") + msg + " (" + sql + ")");
    }
}

}  // namespace

// One database handle with the statements prepared on it. Open fills either the reading group
// (load, history, logList, ping) or the writing group, and the other group stays null, so a job's
// work must use only the writing statements.
struct SqliteStorage::Connection {
    sqlite3* db = nullptr;
    std::unique_ptr<Statement> load, history, logList, ping;
    std::unique_ptr<Statement> upsert, insertHistory, trimHistory, begin, commit, rollback;
    std::unique_ptr<Statement> savepoint, release, rollbackTo;
    std::unique_ptr<Statement> delAccount, delHistory, delLog, insertLog, trimLog;
    ~Connection() {
        // Members are destroyed only after this body has run, so the statements are finalized here
        // by hand, before the handle they belong to is closed.
        load.reset(), history.reset(), logList.reset(), ping.reset(), upsert.reset();
        insertHistory.reset(), trimHistory.reset(), begin.reset(), commit.reset();
        rollback.reset(), savepoint.reset(), release.reset(), rollbackTo.reset();
        delAccount.reset(), delHistory.reset(), delLog.reset(), insertLog.reset();
        trimLog.reset();
        sqlite3_close_v2(db);
    }
};

struct SqliteStorage::Job {
    std::function<void(Connection&)> work;
    // After the commit, before `done`, only when the work was kept.
    std::function<void()> committed;
    // Called once per job, with null on success or with the error. It runs on the writer thread,
    // or on the caller's thread when the storage is already closing.
    std::function<void(std::exception_ptr)> done;
};

SqliteStorage::SqliteStorage(const std::string& path, int readers, size_t walCheckpointBytes,
                             size_t cacheEntries)
    : path_(path),
      changes_(path + "-changes"),
      cache_(cacheEntries, &changes_),
      walLimitBytes_(walCheckpointBytes) {
    // The writer opens first because it creates the tables; the readers prepare their SELECTs
    // against them and would fail on a new file.
    writer_ = Open(true);
    // At least one reader is needed, since TakeReader would otherwise wait forever.
    for (int i = 0; i < std::max(1, readers); ++i) readers_.push_back(Open(false));
    Exec(writer_->db, "PRAGMA wal_autocheckpoint=0");
    {
        Statement pageSize(writer_->db, "PRAGMA page_size");
        if (pageSize.Step()) pageSize_ = std::max<int64_t>(512, pageSize.Int(0));
        pageSize.Reset();
    }
    // SQLite reports the log's length after every commit; the writer decides from it.
    sqlite3_wal_hook(
        writer_->db,
        [](void* self, sqlite3*, const char*, int pages) {
            // Runs inside the commit on the writer's connection, hence on the writer thread. Any
            // result other than SQLITE_OK would be reported as an error of the COMMIT statement.
            static_cast<SqliteStorage*>(self)->walPages_ = pages;
            return SQLITE_OK;
        },
        this);
    checkpointer_ = Open(false);
    // The threads start last because their loops use the connections and settings prepared above.
    writerThread_ = std::thread([this] { WriterLoop(); });
    checkpointThread_ = std::thread([this] { CheckpointLoop(); });
}

void SqliteStorage::CheckpointLoop() {
    std::unique_lock lock(checkpointMutex_);
    for (;;) {
        checkpointWake_.wait_for(lock, std::chrono::milliseconds(500));
        // Read under the lock, before the checkpoint. A stop requested while a checkpoint is
        // running is therefore picked up on the next round, at the latest after the 500 ms wait.
        bool last = checkpointStop_;
        lock.unlock();
        // PASSIVE never waits for readers or the writer; what it cannot copy now it copies
        // next time. The last one, at close, leaves a small WAL behind.
        sqlite3_wal_checkpoint_v2(checkpointer_->db, nullptr,
                                  last ? SQLITE_CHECKPOINT_TRUNCATE : SQLITE_CHECKPOINT_PASSIVE,
                                  nullptr, nullptr);
        lock.lock();
        if (last) return;
    }
}

// The writer is joined first so that every accepted job is committed and answered. Only then is
// the checkpointer told to stop, so its final TRUNCATE also covers those last commits. The
// connections are closed afterwards, when no thread uses them.
SqliteStorage::~SqliteStorage() {
    {
        std::lock_guard lock(queueMutex_);
        stopping_ = true;
    }
    queueChanged_.notify_all();
    writerThread_.join();
    {
        std::lock_guard lock(checkpointMutex_);
        checkpointStop_ = true;
    }
    checkpointWake_.notify_all();
    checkpointThread_.join();
}

std::unique_ptr<SqliteStorage::Connection> SqliteStorage::Open(bool writer) {
    auto c = std::make_unique<Connection>();
    // NOMUTEX drops SQLite's own locking of the connection, so no two threads may use one at the
    // same time. The reader pool and the dedicated writer and checkpoint threads keep to that.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path_.c_str(), &c->db, flags, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails. The message is read from it,
        // and the Connection destructor closes it.
        std::string msg = c->db ? sqlite3_errmsg(c->db) : "out of memory";
        throw StorageError("cannot open SQLite database " + path_ + ": " + msg);
    }
    sqlite3_busy_timeout(c->db, 5000);
    Exec(c->db, "PRAGMA journal_mode=WAL");
    Exec(c->db, "PRAGMA synchronous=FULL");
    if (writer) {
        // Takes the write lock at once, so two processes starting on the same file set up the
        // schema one after the other.
        Exec(c->db, "BEGIN IMMEDIATE");
        for (const char* sql : kSchema) Exec(c->db, sql);
        Statement version(c->db, "SELECT max(version) FROM schema_version");
        // On an empty table max() still returns one row, holding NULL, which reads as 0. So 0
        // means that no version has been recorded yet.
        int64_t have = version.Step() ? version.Int(0) : 0;
        version.Reset();
        if (have > kSchemaVersion) {
            // Also undoes any tables created above, leaving a newer database as it was found.
            Exec(c->db, "ROLLBACK");
            throw StorageError("database schema version " + std::to_string(have) +
                               " is newer than this server (" + std::to_string(kSchemaVersion) +
                               ")");
        }
        if (have == 0) {
            Statement(c->db, "INSERT INTO schema_version (version) VALUES (?1)")
                .Bind(1, int64_t{kSchemaVersion})
                .Run();
        }
        Exec(c->db, "COMMIT");
        // A first save inserts seq 1; each later one adds 1 to the stored value, so the third save
        // returns 3. RETURNING hands back the new number without a second query.
        c->upsert = std::make_unique<Statement>(
            c->db,
            "INSERT INTO accounts (account_id, seq, data, saved_at) VALUES (?1, 1, ?2, ?3) "
            "ON CONFLICT (account_id) DO UPDATE SET seq = accounts.seq + 1, "
            "data = excluded.data, saved_at = excluded.saved_at RETURNING seq");
        c->insertHistory = std::make_unique<Statement>(
            c->db,
            "INSERT INTO save_history (account_id, seq, data, saved_at) VALUES (?1, ?2, ?3, ?4)");
        c->trimHistory = std::make_unique<Statement>(
            c->db, "DELETE FROM save_history WHERE account_id = ?1 AND seq <= ?2");
        c->begin = std::make_unique<Statement>(c->db, "BEGIN IMMEDIATE");
        c->commit = std::make_unique<Statement>(c->db, "COMMIT");
        c->rollback = std::make_unique<Statement>(c->db, "ROLLBACK");
        c->savepoint = std::make_unique<Statement>(c->db, "SAVEPOINT job");
        c->release = std::make_unique<Statement>(c->db, "RELEASE job");
        c->rollbackTo = std::make_unique<Statement>(c->db, "ROLLBACK TO job");
        c->delAccount =
            std::make_unique<Statement>(c->db, "DELETE FROM accounts WHERE account_id = ?1");
        c->delHistory =
            std::make_unique<Statement>(c->db, "DELETE FROM save_history WHERE account_id = ?1");
        c->delLog =
            std::make_unique<Statement>(c->db, "DELETE FROM message_log WHERE account_id = ?1");
        c->insertLog = std::make_unique<Statement>(
            c->db,
            "INSERT INTO message_log (logged_at, account_id, message, savedata) "
            "VALUES (?1, ?2, ?3, ?4) RETURNING id");
        c->trimLog = std::make_unique<Statement>(c->db, "DELETE FROM message_log WHERE id <= ?1");
    } else {
        c->load = std::make_unique<Statement>(
            c->db, "SELECT seq, saved_at, data FROM accounts WHERE account_id = ?1");
        c->history = std::make_unique<Statement>(
            c->db,
            "SELECT seq, saved_at, data FROM save_history WHERE account_id = ?1 "
            "ORDER BY seq DESC LIMIT 10");
        c->logList = std::make_unique<Statement>(
            c->db,
            "SELECT id, logged_at, account_id, message, savedata FROM message_log "
            "ORDER BY id DESC LIMIT ?1");
        c->ping = std::make_unique<Statement>(c->db, "SELECT 1");
    }
    return c;
}

std::unique_ptr<SqliteStorage::Connection> SqliteStorage::TakeReader() {
    std::unique_lock lock(readersMutex_);
    // Waits without a time limit, so code holding a reader must not ask for another: with a pool
    // of one it would wait for itself.
    readersFree_.wait(lock, [this] { return !readers_.empty(); });
    auto c = std::move(readers_.back());
    readers_.pop_back();
    return c;
}

void SqliteStorage::ReturnReader(std::unique_ptr<Connection> c) {
    {
        std::lock_guard lock(readersMutex_);
        readers_.push_back(std::move(c));
    }
    readersFree_.notify_one();
}

// Runs `read` on a reader connection from the pool, which gets it back however `read` ends.
template <class Read>
auto SqliteStorage::WithReader(Read read) {
    struct Lease {
        SqliteStorage& self;
        std::unique_ptr<Connection> c;
        ~Lease() { self.ReturnReader(std::move(c)); }
    } lease{*this, TakeReader()};
    // The result is built before the lease ends, so `read` must return values it owns and nothing
    // that points into the statement.
    return read(*lease.c);
}

std::optional<StoredRecord> SqliteStorage::Load(const std::string& account) {
    // The lookup comes before the database read, and its ticket goes back with Fill, so the cache
    // has a mark taken before the read. Fetching the ticket afterwards would hide a write that
    // happened in between. An account without a row is passed to Fill too, as an empty optional.
    RecordCache::Lookup cached = cache_.Find(account);
    if (cached.hit) return cached.record;
    auto record = WithReader([&](Connection& c) {
        std::optional<StoredRecord> out;
        Statement& s = *c.load;
        ResetOnExit r{s};
        s.Bind(1, account);
        if (s.Step()) out = StoredRecord{s.Int(0), s.Int(1), s.Text(2)};
        return out;
    });
    cache_.Fill(account, record, cached.ticket);
    return record;
}

std::vector<StoredRecord> SqliteStorage::History(const std::string& account) {
    return WithReader([&](Connection& c) {
        std::vector<StoredRecord> out;
        Statement& s = *c.history;
        ResetOnExit r{s};
        s.Bind(1, account);
        while (s.Step()) out.push_back(StoredRecord{s.Int(0), s.Int(1), s.Text(2)});
        return out;
    });
}

// Newest entries first. SQLite treats a negative LIMIT as no limit at all.
std::vector<LogEntry> SqliteStorage::ListLog(int64_t limit) {
    return WithReader([&](Connection& c) {
        std::vector<LogEntry> out;
        Statement& s = *c.logList;
        ResetOnExit r{s};
        s.Bind(1, limit);
        while (s.Step())
            out.push_back(LogEntry{s.Int(0), s.Int(1), s.Text(2), s.Text(3), s.Text(4)});
        return out;
    });
}

// Shows that a pooled reader can run a statement. SELECT 1 reads no table and does not involve the
// writer, and the call waits if all readers are busy.
bool SqliteStorage::Healthy() {
    try {
        return WithReader([](Connection& c) {
            Statement& s = *c.ping;
            ResetOnExit r{s};
            return s.Step() && s.Int(0) == 1;
        });
    } catch (const StorageError&) {
        return false;
    }
}

void SqliteStorage::Enqueue(std::shared_ptr<Job> job) {
    {
        std::lock_guard lock(queueMutex_);
        if (!stopping_) {
            queue_.push_back(std::move(job));
            job.reset();
        }
    }
    // The job is still held here only if it was refused. It is answered outside the lock, so its
    // callback may call back into the storage without blocking on queueMutex_.
    if (job) return job->done(std::make_exception_ptr(StorageError("storage is closing")));
    queueChanged_.notify_one();
}

// Blocks until the writer has answered, so it must not be called from a job or its callbacks: the
// writer thread would wait for itself. The wait is also what lets callers capture their locals by
// reference.
void SqliteStorage::Submit(std::function<void(Connection&)> work, std::function<void()> committed) {
    std::promise<void> finished;
    auto job = std::make_shared<Job>();
    job->work = std::move(work);
    job->committed = std::move(committed);
    job->done = [&finished](std::exception_ptr e) {
        if (e) {
            finished.set_exception(e);
        } else {
            finished.set_value();
        }
    };
    auto f = finished.get_future();
    Enqueue(std::move(job));
    f.get();  // rethrows the job's StorageError
}

bool SqliteStorage::CheckpointOnWriter(int mode) {
    // Readers hold their snapshots for microseconds, so a short wait is enough; if it is not,
    // the next commit group tries again rather than keeping the savers waiting.
    sqlite3_busy_timeout(writer_->db, 100);
    int logFrames = -1, copied = -1;
    int rc = sqlite3_wal_checkpoint_v2(writer_->db, nullptr, mode, &logFrames, &copied);
    // Back to the value set in Open, so the next BEGIN IMMEDIATE again waits up to five seconds
    // for another process's write lock.
    sqlite3_busy_timeout(writer_->db, 5000);
    if (rc != SQLITE_OK) return false;
    // The hook reports only at a commit, so the count is cleared by hand once the log can start
    // over.
    walPages_ = 0;
    if (mode == SQLITE_CHECKPOINT_TRUNCATE) walFileUsed_ = false;
    return true;
}

void SqliteStorage::WriterLoop() {
    Connection& c = *writer_;
    constexpr auto kIdle = std::chrono::seconds(1);
    for (;;) {
        std::deque<std::shared_ptr<Job>> batch;
        {
            std::unique_lock lock(queueMutex_);
            auto ready = [this] { return stopping_ || !queue_.empty(); };
            if (walFileUsed_) {
                // False means a full second passed with nothing queued and no stop requested. If
                // the truncation fails, walFileUsed_ stays true and it is tried again after the
                // next idle second.
                if (!queueChanged_.wait_for(lock, kIdle, ready)) {
                    // Saves have paused: give the disk back.
                    lock.unlock();
                    CheckpointOnWriter(SQLITE_CHECKPOINT_TRUNCATE);
                    continue;
                }
            } else {
                queueChanged_.wait(lock, ready);
            }
            // Stopping alone does not end the loop; jobs accepted before the stop are still
            // written first.
            if (queue_.empty()) return;  // stopping and nothing left to write
            // Takes everything queued so far. If 40 saves arrive during one commit, they share the
            // next transaction and its single COMMIT.
            batch.swap(queue_);
        }
        // One transaction for the batch; a savepoint per job keeps one failing job from
        // undoing the others. Nobody is answered before COMMIT has returned.
        std::vector<std::exception_ptr> errors(batch.size());
        std::exception_ptr batchError;
        try {
            c.begin->Run();
            for (size_t i = 0; i < batch.size(); ++i) {
                c.savepoint->Run();
                try {
                    batch[i]->work(c);
                    c.release->Run();
                } catch (...) {
                    errors[i] = std::current_exception();
                    c.rollbackTo->Run();
                    // ROLLBACK TO undoes the job but leaves the savepoint open, so it must be
                    // released as well, or savepoints would pile up within the transaction. If
                    // either step throws, the outer handler fails the whole batch.
                    c.release->Run();
                }
            }
            c.commit->Run();
        } catch (...) {
            batchError = std::current_exception();
            try {
                // Some errors, such as a full disk, can make SQLite roll back by itself.
                // Autocommit is then on again, and a ROLLBACK would only fail.
                if (!sqlite3_get_autocommit(c.db)) c.rollback->Run();
            } catch (...) {
            }
        }
        for (size_t i = 0; i < batch.size(); ++i) {
            // A batch error overrides the single results: when COMMIT fails, even jobs whose own
            // work succeeded were not kept.
            std::exception_ptr error = batchError ? batchError : errors[i];
            // The cache is updated before the answer goes out, so a client that loads right after
            // its save does not get the older record from it. Callbacks run on this thread and
            // must return quickly and not throw; the next group waits for them.
            if (!error && batch[i]->committed) batch[i]->committed();
            batch[i]->done(error);
        }
        walFileUsed_ = true;
        // Between two groups, after the savers were answered: bound the log.
        if (static_cast<int64_t>(walPages_) * pageSize_ >= static_cast<int64_t>(walLimitBytes_)) {
            // With 4096-byte pages and a limit of 16 MiB (16777216 bytes), this is reached at 4096
            // frames.
            CheckpointOnWriter(SQLITE_CHECKPOINT_RESTART);
        }
    }
}

void SqliteStorage::SaveAsync(std::string account, std::string data, int64_t now, SaveDone done) {
    struct Saved {
        std::string account, data;
        int64_t seq = 0;
    };
    // Shared by the three callbacks: work fills in seq, and committed and done read it later,
    // after this function has returned.
    auto saved = std::make_shared<Saved>(Saved{std::move(account), std::move(data)});
    auto job = std::make_shared<Job>();
    job->work = [saved, now](Connection& c) {
        {
            // The inner block resets the upsert before the next statements run; left on its row,
            // it would still be a write in progress at COMMIT.
            Statement& s = *c.upsert;
            ResetOnExit r{s};
            s.Bind(1, saved->account).Bind(2, saved->data).Bind(3, now);
            if (!s.Step()) throw StorageError("upsert returned no row");
            saved->seq = s.Int(0);
        }
        c.insertHistory->Bind(1, saved->account)
            .Bind(2, saved->seq)
            .Bind(3, saved->data)
            .Bind(4, now)
            .Run();
        // With a depth of 10, save 25 deletes seq 15 and below and leaves 16 to 25. Both history
        // steps share the job's savepoint, so the current row and its history change together or
        // not at all.
        c.trimHistory->Bind(1, saved->account).Bind(2, saved->seq - kHistoryDepth).Run();
    };
    job->committed = [this, saved, now] {
        cache_.Wrote(saved->account, StoredRecord{saved->seq, now, saved->data});
    };
    job->done = [saved, done = std::move(done)](std::exception_ptr e) {
        // seq may already be set when the commit fails, so an error reports 0 instead of a number
        // that was rolled back.
        done(e, e ? 0 : saved->seq);
    };
    Enqueue(std::move(job));
}

int64_t SqliteStorage::Save(const std::string& account, const std::string& data, int64_t now) {
    std::promise<int64_t> result;
    auto f = result.get_future();
    SaveAsync(account, data, now, [&result](std::exception_ptr e, int64_t seq) {
        if (e) {
            result.set_exception(e);
        } else {
            result.set_value(seq);
        }
    });
    return f.get();
}

bool SqliteStorage::Delete(const std::string& account) {
    bool existed = false;
    Submit(
        [&](Connection& c) {
            c.delAccount->Bind(1, account).Run();
            // sqlite3_changes reports only the latest statement, so it must be read before the
            // next DELETE runs. Removed log entries alone do not count as an existing account.
            existed = sqlite3_changes(c.db) > 0;
            // The history has to go with the account: a later save starts again at seq 1 and would
            // collide with old rows on the (account_id, seq) key.
            c.delHistory->Bind(1, account).Run();
            existed = existed || sqlite3_changes(c.db) > 0;
            c.delLog->Bind(1, account).Run();
        },
        [&] { cache_.Wrote(account, std::nullopt); });
    return existed;
}

// The log is trimmed by id across all accounts. With keep 1000, entry 1500 deletes ids up to 500
// and leaves 501 to 1500. AUTOINCREMENT never reuses an id, so gaps left by Delete mean that fewer
// than `keep` rows may remain.
void SqliteStorage::AppendLogAsync(LogEntry e, int64_t keep, LogDone done) {
    auto job = std::make_shared<Job>();
    job->work = [e = std::move(e), keep](Connection& c) {
        int64_t id = 0;
        {
            Statement& s = *c.insertLog;
            ResetOnExit r{s};
            s.Bind(1, e.loggedAt).Bind(2, e.account).Bind(3, e.message).Bind(4, e.savedata);
            if (!s.Step()) throw StorageError("log insert returned no row");
            id = s.Int(0);
        }
        c.trimLog->Bind(1, id - keep).Run();
    };
    job->done = std::move(done);
    Enqueue(std::move(job));
}

void SqliteStorage::AppendLog(const LogEntry& e, int64_t keep) {
    std::promise<void> result;
    auto f = result.get_future();
    AppendLogAsync(e, keep, [&result](std::exception_ptr err) {
        if (err) {
            result.set_exception(err);
        } else {
            result.set_value();
        }
    });
    f.get();
}

}  // namespace server
