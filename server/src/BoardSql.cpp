/*
 * Lends database connections to threads and picks the backend by the storage URL's prefix.
 * OpenBoardSql creates the tables over a connection of their own, then fills a pool; With borrows
 * from it and gives back even when the work throws.
 */
#include "BoardSql.h"

#include "Storage.h"

namespace server {

// The empty string is static because a reference to it is returned.
const std::string& SqlRow::Text(size_t i) const {
    static const std::string kEmpty;
    const auto& c = cells.at(i);
    return c ? *c : kEmpty;
}

int64_t SqlRow::Int(size_t i) const {
    const auto& c = cells.at(i);
    if (!c || c->empty()) return 0;
    try {
        return std::stoll(*c);
    } catch (const std::exception&) {
        throw StorageError("not an integer in a board column: " + c->substr(0, 32));
    }
}

SqlPool::SqlPool(Factory make, int size) : make_(std::move(make)) {
    // At least one is opened, or Take would wait for ever.
    for (int i = 0; i < std::max(1, size); ++i) idle_.push_back(make_());
}

std::unique_ptr<SqlConnection> SqlPool::Take() {
    std::unique_lock lock(mutex_);
    // Waits without a time limit, so work holding a connection must not borrow another: in a pool
    // of one it would wait for itself.
    available_.wait(lock, [this] { return !idle_.empty(); });
    auto c = std::move(idle_.back());
    idle_.pop_back();
    return c;
}

void SqlPool::Give(std::unique_ptr<SqlConnection> c) {
    {
        std::lock_guard lock(mutex_);
        idle_.push_back(std::move(c));
    }
    available_.notify_one();
}

std::unique_ptr<SqlPool> OpenBoardSql(const std::string& url, int size) {
    const std::string sqlite = "sqlite://";
    if (url.rfind(sqlite, 0) == 0) {
        std::string path = url.substr(sqlite.size());
        if (path.empty() || path[0] != '/') {
            throw StorageError("SQLite storage needs an absolute path: sqlite:///absolute/path.db");
        }
        CreateSqliteBoardTables(*OpenSqliteBoardConnection(path));
        return std::make_unique<SqlPool>([path] { return OpenSqliteBoardConnection(path); }, size);
    }
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0) {
        CreatePostgresBoardTables(*OpenPostgresBoardConnection(url));
        return std::make_unique<SqlPool>([url] { return OpenPostgresBoardConnection(url); }, size);
    }
    throw StorageError("unknown storage URL (use sqlite:///path.db or postgresql://...): " +
                       RedactUrl(url));
}

}  // namespace server
