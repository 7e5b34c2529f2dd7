#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Storage.h"

namespace server {

// A counter shared by every process that writes one database file, kept in a small file
// beside it and mapped into memory: a writer adds one after each commit, and a reader learns
// whether anybody else wrote with one memory read instead of a read transaction (which costs
// SQLite file locks and system calls on every request).
class ChangeCounter {
public:
    // Maps `path`, creating it when missing; Valid() is false when that fails (a read-only
    // folder, say), and the counter then reads 0 for ever.
    explicit ChangeCounter(const std::string& path);
    ~ChangeCounter();
    ChangeCounter(const ChangeCounter&) = delete;
    ChangeCounter& operator=(const ChangeCounter&) = delete;

    bool Valid() const { return word_ != nullptr; }
    uint64_t Read() const;
    // Returns the value after this process's increment.
    uint64_t Bump();

private:
    uint64_t* word_ = nullptr;
};

// The current record of recently loaded accounts, answered from memory. Writes made through
// this process update their account's entry after they commit; a write by any other process
// (an admin command, a restore) moves the shared ChangeCounter past what this process expects,
// and the whole cache is dropped at the next lookup.
class RecordCache {
public:
    // `capacity` entries in all (0 turns the cache off); `counter` may be null (then only
    // writes through this process invalidate, which suits a database nobody else writes).
    RecordCache(size_t capacity, ChangeCounter* counter);

    bool Enabled() const { return capacity_ > 0; }

    // What a lookup found: `hit` false means "ask the database", and then `ticket` is handed
    // back to Fill so that an answer overtaken by a write is not kept.
    struct Lookup {
        bool hit = false;
        std::optional<StoredRecord> record;
        uint64_t ticket = 0;
    };
    Lookup Find(const std::string& account);
    void Fill(const std::string& account, const std::optional<StoredRecord>& record,
              uint64_t ticket);

    // After a commit of this process: the account now holds `record` (nullopt: deleted).
    void Wrote(const std::string& account, const std::optional<StoredRecord>& record);

private:
    struct Entry {
        std::shared_ptr<const StoredRecord> record;  // null: the account has no record
    };
    struct Shard {
        std::mutex mutex;
        std::unordered_map<std::string, Entry> entries;
        uint64_t generation = 0;  // moves with every write and every drop
    };
    static constexpr size_t kShards = 16;

    Shard& ShardOf(const std::string& account);
    // Drops everything when another process wrote since the last look.
    void CheckForeignWrites();
    void Put(Shard& shard, const std::string& account, const std::optional<StoredRecord>& record);

    size_t capacity_;
    size_t perShard_;
    ChangeCounter* counter_;
    // The shared counter's value that this process accounts for: its last look plus its own
    // increments since.
    std::atomic<uint64_t> expected_{0};
    std::vector<Shard> shards_;
};

}  // namespace server
