// The boards' SQL connection on SQLite.
#include <sqlite3.h>

#include <unordered_map>

#include "BoardSchema.h"
#include "BoardSql.h"
#include "Storage.h"

namespace server {
namespace {

// Holds one SQLite handle and a cache of prepared statements for it. Run prepares a statement on
// first use and reuses it later; Exec is for SQL without parameters or results. The handle is
// opened without SQLite's own mutex, so two threads must not use one object at the same time.
class SqliteConnection final : public SqlConnection {
public:
    explicit SqliteConnection(const std::string& path) {
        int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            // The message belongs to the handle, so it is copied before the close; a failed open
            // can still leave a handle to free.
            std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close_v2(db_);
            throw StorageError("cannot open SQLite database " + path + ": " + msg);
        }
        // The save writer holds the write lock for one commit group at a time; wait for it.
        sqlite3_busy_timeout(db_, 10000);
        // Comes after the busy timeout, because the switch to WAL may itself have to wait for a
        // lock.
        Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA synchronous=FULL");
    }
    ~SqliteConnection() override {
        // Statements go first: sqlite3_close_v2 keeps the database open while some are left.
        for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
        sqlite3_close_v2(db_);
    }

    std::vector<SqlRow> Run(const char* sql, const std::vector<SqlValue>& params) override {
        sqlite3_stmt* s = Prepare(sql);
        // Runs on every way out, throws included, so the next Run finds the cached statement
        // rewound and without old values.
        struct Reset {
            sqlite3_stmt* s;
            ~Reset() {
                sqlite3_reset(s);
                sqlite3_clear_bindings(s);
            }
        } reset{s};
        int i = 0;
        for (const auto& p : params) {
            ++i;
            int rc = SQLITE_OK;
            if (auto* n = std::get_if<int64_t>(&p)) {
                rc = sqlite3_bind_int64(s, i, *n);
            } else if (auto* t = std::get_if<std::string>(&p)) {
                // The length is passed along, so the text may hold NUL bytes; SQLITE_TRANSIENT
                // makes SQLite take a copy.
                rc = sqlite3_bind_text(s, i, t->data(), static_cast<int>(t->size()),
                                       SQLITE_TRANSIENT);
            } else {
                rc = sqlite3_bind_null(s, i);
            }
            if (rc != SQLITE_OK)
                throw StorageError(std::string("sqlite bind: ") + sqlite3_errmsg(db_));
        }
        std::vector<SqlRow> rows;
        for (;;) {
            int rc = sqlite3_step(s);
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) throw StorageError(std::string("sqlite: ") + sqlite3_errmsg(db_));
            SqlRow row;
            int n = sqlite3_column_count(s);
            for (int c = 0; c < n; ++c) {
                if (sqlite3_column_type(s, c) == SQLITE_NULL) {
                    row.cells.emplace_back();
                } else {
                    // Numbers arrive as decimal text too. The text is asked for before its length,
                    // since the conversion settles the length.
                    auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
                    row.cells.emplace_back(
                        std::string(p, static_cast<size_t>(sqlite3_column_bytes(s, c))));
                }
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }

    // Takes the write lock at once, so a transaction that reads first does not find it taken when
    // it turns to writing.
    void Begin() override { Exec("BEGIN IMMEDIATE"); }
    void Commit() override { Exec("COMMIT"); }
    void Rollback() noexcept override {
        // SQLite ends the transaction itself after some errors; autocommit is then back on and a
        // ROLLBACK would fail.
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }

    void Exec(const std::string& sql) {
        char* err = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            std::string msg = err ? err : "unknown error";
            sqlite3_free(err);
            throw StorageError("sqlite: " + msg);
        }
    }

private:
    sqlite3_stmt* Prepare(const char* sql) {
        // The key is the pointer, not the text: pass SQL whose address and content stay fixed,
        // such as a literal.
        auto it = statements_.find(sql);
        if (it != statements_.end()) return it->second;
        // $N is PostgreSQL's spelling; SQLite's is ?N.
        std::string text = sql;
        for (char& c : text) {
            if (c == '$') c = '?';
        }
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v3(db_, text.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) !=
            SQLITE_OK) {
            throw StorageError(std::string("sqlite prepare failed: ") + sqlite3_errmsg(db_));
        }
        statements_.emplace(sql, s);
        return s;
    }

    sqlite3* db_ = nullptr;
    std::unordered_map<const char*, sqlite3_stmt*> statements_;
};

}  // namespace

std::unique_ptr<SqlConnection> OpenSqliteBoardConnection(const std::string& path) {
    return std::make_unique<SqliteConnection>(path);
}

void CreateSqliteBoardTables(SqlConnection& c) {
    // The cast is unchecked, so c must come from OpenSqliteBoardConnection.
    auto& s = static_cast<SqliteConnection&>(c);
    s.Begin();
    try {
        // Exec, not Run, keeps these strings' addresses out of the statement cache.
        for (const auto& sql : BoardSchema("INTEGER PRIMARY KEY", "TEXT")) s.Exec(sql);
        s.Commit();
    } catch (...) {
        s.Rollback();
        throw;
    }
}

}  // namespace server
