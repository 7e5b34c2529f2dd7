// The boards' SQL connection on PostgreSQL.
#include <libpq-fe.h>

#include <unordered_map>
#include <utility>

#include "BoardSchema.h"
#include "BoardSql.h"
#include "Storage.h"

namespace server {
namespace {

constexpr int64_t kBoardSchemaLockKey = 0x636f6d626f + 1;  // beside the save tables' lock

// Owns one libpq connection and the names of the statements prepared in its session. Failures
// surface as StorageError. libpq does not allow two threads to use one connection at the same
// time, so callers must take turns.
class PostgresConnection final : public SqlConnection {
public:
    explicit PostgresConnection(const std::string& url) : conn_(PQconnectdb(url.c_str())) {
        if (PQstatus(conn_) != CONNECTION_OK) {
            // libpq returns a connection object even on failure. Its message is copied before
            // PQfinish frees it, and the freeing happens here because a throwing constructor never
            // reaches the destructor.
            std::string msg = PQerrorMessage(conn_);
            PQfinish(conn_);
            throw StorageError("cannot connect to PostgreSQL: " + msg);
        }
        // Hides the notices that CREATE ... IF NOT EXISTS raises for what already exists. The
        // setting belongs to the session, so Reconnect repeats it.
        Exec("SET client_min_messages = warning");
    }
    ~PostgresConnection() override { PQfinish(conn_); }

    std::vector<SqlRow> Run(const char* sql, const std::vector<SqlValue>& params) override {
        Reconnect();
        const std::string& name = Prepare(sql);
        std::vector<std::string> texts;
        texts.reserve(params.size());
        std::vector<const char*> values;
        std::vector<int> lengths;
        for (const auto& p : params) {
            if (auto* n = std::get_if<int64_t>(&p)) {
                texts.push_back(std::to_string(*n));
            } else if (auto* t = std::get_if<std::string>(&p)) {
                texts.push_back(*t);
            } else {
                texts.emplace_back();
            }
        }
        // Pointers are taken only once `texts` is complete, as growth could move the strings. A
        // null has an empty placeholder there, which keeps both lists in step, and is sent as a
        // null pointer.
        size_t k = 0;
        for (const auto& p : params) {
            bool null = std::holds_alternative<std::monostate>(p);
            values.push_back(null ? nullptr : texts[k].c_str());
            lengths.push_back(static_cast<int>(texts[k].size()));
            ++k;
        }
        // Parameters and results both travel as text, so an integer column comes back as decimal
        // digits.
        PGresult* r = PQexecPrepared(conn_, name.c_str(), static_cast<int>(values.size()),
                                     values.data(), lengths.data(), nullptr, 0);
        struct Clear {
            PGresult* r;
            ~Clear() { PQclear(r); }
        } clear{r};
        auto st = PQresultStatus(r);
        if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) Fail("postgresql: ");
        std::vector<SqlRow> rows(static_cast<size_t>(PQntuples(r)));
        int columns = PQnfields(r);
        for (int i = 0; i < PQntuples(r); ++i) {
            for (int c = 0; c < columns; ++c) {
                // PQgetvalue gives an empty string for NULL too, so only this test tells them
                // apart.
                if (PQgetisnull(r, i, c)) {
                    rows[i].cells.emplace_back();
                } else {
                    rows[i].cells.emplace_back(std::string(
                        PQgetvalue(r, i, c), static_cast<size_t>(PQgetlength(r, i, c))));
                }
            }
        }
        return rows;
    }

    void Begin() override {
        Reconnect();
        Exec("BEGIN");
    }
    void Commit() override { Exec("COMMIT"); }
    void Rollback() noexcept override {
        // On a broken connection there is nothing to undo: the server drops an open transaction
        // with its session.
        if (PQstatus(conn_) != CONNECTION_OK) return;
        PGresult* r = PQexec(conn_, "ROLLBACK");
        PQclear(r);
    }

    void Exec(const std::string& sql) {
        PGresult* r = PQexec(conn_, sql.c_str());
        auto st = PQresultStatus(r);
        PQclear(r);
        if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) Fail("postgresql: ");
    }

private:
    // A connection that broke (a restarted database) is made again before its next use.
    void Reconnect() {
        // The status turns bad only after a call has hit the break, so that call fails and the
        // next one reconnects.
        if (PQstatus(conn_) == CONNECTION_OK) return;
        PQreset(conn_);
        // Prepared statements die with the old session; a name kept here would refer to nothing in
        // the new one.
        prepared_.clear();
        if (PQstatus(conn_) != CONNECTION_OK) Fail("cannot connect to PostgreSQL: ");
        Exec("SET client_min_messages = warning");
    }

    const std::string& Prepare(const char* sql) {
        // The key is the pointer, not the text, so callers must pass SQL whose address and content
        // stay fixed, such as string literals.
        auto it = prepared_.find(sql);
        if (it != prepared_.end()) return it->second;
        std::string name = "board" + std::to_string(prepared_.size());
        PGresult* r = PQprepare(conn_, name.c_str(), sql, 0, nullptr);
        auto st = PQresultStatus(r);
        PQclear(r);
        if (st != PGRES_COMMAND_OK) Fail("postgresql prepare: ");
        return prepared_.emplace(sql, std::move(name)).first->second;
    }

    [[noreturn]] void Fail(const char* what) {
        throw StorageError(std::string(what) + PQerrorMessage(conn_));
    }

    PGconn* conn_;
    std::unordered_map<const char*, std::string> prepared_;
};

}  // namespace

std::unique_ptr<SqlConnection> OpenPostgresBoardConnection(const std::string& url) {
    return std::make_unique<PostgresConnection>(url);
}

void CreatePostgresBoardTables(SqlConnection& c) {
    // `c` must come from OpenPostgresBoardConnection, as the cast is unchecked.
    auto& p = static_cast<PostgresConnection&>(c);
    p.Begin();
    try {
        // Makes servers that start together create the tables one after another. The lock ends
        // with the transaction, on commit or rollback, and a failed statement leaves no partial
        // schema because PostgreSQL rolls back table creation too.
        p.Exec("SELECT pg_advisory_xact_lock(" + std::to_string(kBoardSchemaLockKey) + ")");
        for (const auto& sql : BoardSchema("BIGSERIAL PRIMARY KEY", "TEXT COLLATE \"C\""))
            p.Exec(sql);
        p.Commit();
    } catch (...) {
        p.Rollback();
        throw;
    }
}

}  // namespace server
