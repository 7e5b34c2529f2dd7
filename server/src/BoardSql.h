#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace server {

// The boards' tables are the same on SQLite and PostgreSQL and so is their SQL (parameters
// written $1, $2, …); these connections are all that differs.
using SqlValue = std::variant<std::monostate, int64_t, std::string>;  // monostate: NULL

struct SqlRow {
    std::vector<std::optional<std::string>> cells;
    const std::string& Text(size_t i) const;  // "" for NULL
    int64_t Int(size_t i) const;              // 0 for NULL
    bool Null(size_t i) const { return !cells.at(i); }
};

class SqlConnection {
public:
    virtual ~SqlConnection() = default;
    // Runs one statement (prepared once per connection, keyed by the text's address, so `sql`
    // must be a string constant) and gives back its rows. Throws StorageError.
    virtual std::vector<SqlRow> Run(const char* sql, const std::vector<SqlValue>& params) = 0;
    // A write transaction (SQLite: BEGIN IMMEDIATE, so two writers never deadlock).
    virtual void Begin() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() noexcept = 0;
};

// Connections shared by threads: each borrows one for one operation.
class SqlPool {
public:
    using Factory = std::function<std::unique_ptr<SqlConnection>()>;
    SqlPool(Factory make, int size);

    template <class Work>
    auto With(Work work) {
        struct Lease {
            SqlPool& pool;
            std::unique_ptr<SqlConnection> c;
            ~Lease() { pool.Give(std::move(c)); }
        } lease{*this, Take()};
        return work(*lease.c);
    }
    // The work inside one write transaction, rolled back when it throws.
    template <class Work>
    auto InTransaction(Work work) {
        return With([&](SqlConnection& c) {
            c.Begin();
            try {
                if constexpr (std::is_void_v<decltype(work(c))>) {
                    work(c);
                    c.Commit();
                } else {
                    auto result = work(c);
                    c.Commit();
                    return result;
                }
            } catch (...) {
                c.Rollback();
                throw;
            }
        });
    }

private:
    std::unique_ptr<SqlConnection> Take();
    void Give(std::unique_ptr<SqlConnection> c);

    Factory make_;
    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<std::unique_ptr<SqlConnection>> idle_;
};

// "sqlite:///abs/path.db" or "postgresql://…": a pool of `size` connections with the boards'
// tables created. Throws StorageError.
std::unique_ptr<SqlPool> OpenBoardSql(const std::string& url, int size);

// Per backend (BoardSqlite.cpp, BoardPostgres.cpp).
std::unique_ptr<SqlConnection> OpenSqliteBoardConnection(const std::string& path);
std::unique_ptr<SqlConnection> OpenPostgresBoardConnection(const std::string& url);
// Creates the tables once (PostgreSQL: under an advisory lock, for instances starting at once).
void CreateSqliteBoardTables(SqlConnection& c);
void CreatePostgresBoardTables(SqlConnection& c);

}  // namespace server
