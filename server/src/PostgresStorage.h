#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Storage.h"

namespace server {

// PostgreSQL through libpq. Each operation is a single statement (a data-modifying CTE), so
// it is one transaction and one round trip; concurrent saves of one account serialise on the
// account's row lock. The pool reconnects a connection that broke.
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

    class Connection;

private:
    class Lease;
    friend class Lease;

    std::unique_ptr<Connection> Take();
    void Give(std::unique_ptr<Connection> c);

    std::string url_;
    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace server
