#pragma once
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "RecordCache.h"
#include "Storage.h"

struct sqlite3;

namespace server {

// SQLite in WAL mode with synchronous=FULL: a save is answered only after its commit is on
// disk. Saves are handed to one writer thread that commits whatever has queued up in a single
// transaction (group commit), so the fsync rate does not cap the save rate. Reads use a small
// pool of their own connections, which WAL lets run beside the writer.
//
// The write-ahead log stays bounded: a background thread copies it into the database without
// waiting for anyone (PASSIVE), and once it passes `walCheckpointBytes` the writer itself,
// between two commit groups, finishes the copy and starts the log over (RESTART), waiting
// briefly for readers still on old snapshots. When saves pause the log is truncated.
class SqliteStorage final : public Storage {
public:
    // `cacheEntries` accounts' current records are answered from memory (0: none); see
    // RecordCache for how writes of other processes reach it.
    SqliteStorage(const std::string& path, int readers, size_t walCheckpointBytes = 16u << 20,
                  size_t cacheEntries = 0);
    ~SqliteStorage() override;

    std::optional<StoredRecord> Load(const std::string& account) override;
    int64_t Save(const std::string& account, const std::string& data, int64_t now) override;
    std::vector<StoredRecord> History(const std::string& account) override;
    bool Delete(const std::string& account) override;
    void AppendLog(const LogEntry& entry, int64_t keep) override;
    std::vector<LogEntry> ListLog(int64_t limit) override;
    bool Healthy() override;
    bool ReadsAreLocal() const override { return true; }
    bool SavesAreQueued() const override { return true; }
    void SaveAsync(std::string account, std::string data, int64_t now, SaveDone done) override;
    void AppendLogAsync(LogEntry entry, int64_t keep, LogDone done) override;

private:
    struct Connection;
    struct Job;

    std::unique_ptr<Connection> Open(bool writer);
    std::unique_ptr<Connection> TakeReader();
    void ReturnReader(std::unique_ptr<Connection> c);
    template <class Read>
    auto WithReader(Read read);
    // Runs the job's work on the writer connection inside the next group transaction and
    // then calls its done; Submit also waits for it.
    void Enqueue(std::shared_ptr<Job> job);
    void Submit(std::function<void(Connection&)> work, std::function<void()> committed = {});
    void WriterLoop();
    void CheckpointLoop();
    // On the writer thread: RESTART or TRUNCATE; true when the log was started over.
    bool CheckpointOnWriter(int mode);

    std::string path_;
    // Every process writing this file counts its commits here (`<path>-changes`).
    ChangeCounter changes_;
    RecordCache cache_;
    std::mutex readersMutex_;
    std::condition_variable readersFree_;
    std::vector<std::unique_ptr<Connection>> readers_;

    std::unique_ptr<Connection> writer_;
    size_t walLimitBytes_;
    int64_t pageSize_ = 4096;
    int walPages_ = 0;          // frames in the log after the last commit (writer thread only)
    bool walFileUsed_ = false;  // the log file holds something; truncated when idle
    std::mutex queueMutex_;
    std::condition_variable queueChanged_;
    std::deque<std::shared_ptr<Job>> queue_;
    bool stopping_ = false;
    std::thread writerThread_;

    // Checkpoints run on their own connection and thread, so that copying the WAL into the
    // database never stalls a commit that clients are waiting for.
    std::unique_ptr<Connection> checkpointer_;
    std::mutex checkpointMutex_;
    std::condition_variable checkpointWake_;
    bool checkpointStop_ = false;
    std::thread checkpointThread_;
};

}  // namespace server
