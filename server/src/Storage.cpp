#include "Storage.h"

#include "PostgresStorage.h"
#include "SqliteStorage.h"

namespace server {

std::unique_ptr<Storage> OpenStorage(const std::string& url, int poolSize,
                                     size_t walCheckpointBytes, size_t cacheEntries) {
    const std::string sqlite = "sqlite://";
    if (url.rfind(sqlite, 0) == 0) {
        std::string path = url.substr(sqlite.size());
        if (path.empty() || path[0] != '/') {
            throw StorageError("SQLite storage needs an absolute path: sqlite:///absolute/path.db");
        }
        return std::make_unique<SqliteStorage>(path, poolSize, walCheckpointBytes, cacheEntries);
    }
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0) {
        return std::make_unique<PostgresStorage>(url, poolSize);
    }
    throw StorageError("unknown storage URL (use sqlite:///path.db or postgresql://...): " +
                       RedactUrl(url));
}

void Storage::SaveAsync(std::string account, std::string data, int64_t now, SaveDone done) {
    int64_t seq = 0;
    try {
        seq = Save(account, data, now);
    } catch (...) {
        return done(std::current_exception(), 0);
    }
    done(nullptr, seq);
}

void Storage::AppendLogAsync(LogEntry entry, int64_t keep, LogDone done) {
    try {
        AppendLog(entry, keep);
    } catch (...) {
        return done(std::current_exception());
    }
    done(nullptr);
}

std::string RedactUrl(const std::string& url) {
    // scheme://user:password@host -> scheme://user:***@host
    auto scheme = url.find("://");
    if (scheme == std::string::npos) return url;
    auto at = url.find('@', scheme + 3);
    auto slash = url.find('/', scheme + 3);
    if (at == std::string::npos || (slash != std::string::npos && slash < at)) {
        // libpq also takes password=... as a query parameter
        auto p = url.find("password=");
        if (p == std::string::npos) return url;
        auto end = url.find('&', p);
        return url.substr(0, p) + "password=***" +
               (end == std::string::npos ? "" : url.substr(end));
    }
    auto colon = url.find(':', scheme + 3);
    if (colon == std::string::npos || colon > at) return url;
    return url.substr(0, colon + 1) + "***" + url.substr(at);
}

}  // namespace server
