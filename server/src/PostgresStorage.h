#pragma once
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Storage.h"

namespace server {

// PostgreSQL through libpq. Each operation is a single statement (a data-modifying CTE), so
// it is one transaction and one round trip; concurrent saves of one account serialise on the
// account's row lock. The pool reconnects a connection that broke.
//
// Saves are committed in groups: the saves waiting when a committer thread comes free are sent
// as one pipeline (one round trip) that ends in one commit, so one WAL flush covers them all
// and the commit rate of the database does not cap the save rate. A group that fails is
// retried save by save, so one bad save never fails the others.
class PostgresStorage final : public Storage {
public:
    PostgresStorage(const std::string& url, int poolSize);
    ~PostgresStorage() override;

    std::optional<StoredRecord> Load(const std::string& account) override;
    int64_t Save(const std::string& account, const std::string& data, int64_t now) override;
    std::vector<StoredRecord> History(const std::string& account) override;
    bool Delete(const std::string& account) override;
    void AppendLog(const LogEntry& entry, int64_t keep) override;
    std::vector<LogEntry> ListLog(int64_t limit) override;
    bool Healthy() override;
    void SaveAsync(std::string account, std::string data, int64_t now, SaveDone done) override;
    bool SavesAreQueued() const override { return true; }

    class Connection;

private:
    struct PendingSave {
        std::string account, data;
        int64_t now = 0;
        SaveDone done;
    };
    void CommitLoop();
    void CommitGroup(std::vector<PendingSave>& group);

    class Lease;
    friend class Lease;

    std::unique_ptr<Connection> Take();
    void Give(std::unique_ptr<Connection> c);

    std::string url_;
    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<std::unique_ptr<Connection>> idle_;

    std::mutex savesMutex_;
    std::condition_variable savesQueued_;
    std::deque<PendingSave> saves_;
    bool stopping_ = false;
    std::vector<std::thread> committers_;
};

}  // namespace server
