#pragma once
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace server {

// Any failure of the storage engine (connection lost, disk full, constraint broken). The
// request that hit it answers 500; nothing is half-written because every change is one
// transaction.
class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One saved version of an account's record. `seq` counts the account's saves from 1.
struct StoredRecord {
    int64_t seq = 0;
    int64_t savedAt = 0;  // seconds since the epoch (UTC)
    std::string data;     // the packed record text exactly as the game sent it
};

struct LogEntry {
    int64_t id = 0;
    int64_t loggedAt = 0;
    std::string account;
    std::string message;
    std::string savedata;
};

// How many versions of each account are kept; older ones are dropped in the same transaction
// that adds a new one.
inline constexpr int kHistoryDepth = 10;
inline constexpr int kSchemaVersion = 1;

// The server's only state. Every call is one transaction, so any number of server instances
// may share one database.
class Storage {
public:
    virtual ~Storage() = default;

    virtual std::optional<StoredRecord> Load(const std::string& account) = 0;
    // Last write wins; returns the new version's seq.
    virtual int64_t Save(const std::string& account, const std::string& data, int64_t now) = 0;
    // Newest first, at most kHistoryDepth entries.
    virtual std::vector<StoredRecord> History(const std::string& account) = 0;
    // Removes the account, its history and its log entries; false when it did not exist.
    virtual bool Delete(const std::string& account) = 0;
    // Keeps at most `keep` entries, dropping the oldest.
    virtual void AppendLog(const LogEntry& entry, int64_t keep) = 0;
    // Newest first.
    virtual std::vector<LogEntry> ListLog(int64_t limit) = 0;
    virtual bool Healthy() = 0;

    // The same writes, answered through `done` (on some storage thread) once durable; `done`
    // gets the error instead when there is one. By default they run in the caller's thread.
    using SaveDone = std::function<void(std::exception_ptr error, int64_t seq)>;
    using LogDone = std::function<void(std::exception_ptr error)>;
    virtual void SaveAsync(std::string account, std::string data, int64_t now, SaveDone done);
    virtual void AppendLogAsync(LogEntry entry, int64_t keep, LogDone done);
    // True when a read takes microseconds and never waits on a network, so callers may run it
    // on a thread that must not block for long.
    virtual bool ReadsAreLocal() const { return false; }
    // True when SaveAsync only queues the save (and a thread of the storage writes it), so a
    // thread that must not block may call it.
    virtual bool SavesAreQueued() const { return false; }
};

// Opens "sqlite:///absolute/path.db" or "postgresql://…" (also "postgres://…"). Throws
// StorageError with a message fit for the operator on a bad URL or an unreachable database.
// `walCheckpointBytes` bounds SQLite's write-ahead log and `cacheEntries` its in-memory
// records (see SqliteStorage).
std::unique_ptr<Storage> OpenStorage(const std::string& url, int poolSize = 8,
                                     size_t walCheckpointBytes = 16u << 20,
                                     size_t cacheEntries = 0);

// The URL with any password replaced, for messages.
std::string RedactUrl(const std::string& url);

}  // namespace server
