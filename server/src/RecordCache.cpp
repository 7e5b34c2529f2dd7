#include "RecordCache.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

namespace server {

namespace {
constexpr size_t kCounterBytes = sizeof(uint64_t);
}

ChangeCounter::ChangeCounter(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    struct stat st {};
    // A fresh file is zero-filled by ftruncate; an existing one keeps its count.
    if (::fstat(fd, &st) == 0 &&
        (static_cast<size_t>(st.st_size) >= kCounterBytes || ::ftruncate(fd, kCounterBytes) == 0)) {
        void* p = ::mmap(nullptr, kCounterBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (p != MAP_FAILED) word_ = static_cast<uint64_t*>(p);
    }
    ::close(fd);
}

ChangeCounter::~ChangeCounter() {
    if (word_) ::munmap(word_, kCounterBytes);
}

uint64_t ChangeCounter::Read() const {
    if (!word_) return 0;
    return std::atomic_ref<uint64_t>(*word_).load(std::memory_order_acquire);
}

uint64_t ChangeCounter::Bump() {
    if (!word_) return 0;
    return std::atomic_ref<uint64_t>(*word_).fetch_add(1, std::memory_order_acq_rel) + 1;
}

RecordCache::RecordCache(size_t capacity, ChangeCounter* counter)
    : capacity_(capacity),
      perShard_(std::max<size_t>(1, capacity / kShards)),
      counter_(counter && counter->Valid() ? counter : nullptr),
      shards_(kShards) {
    if (counter_) expected_ = counter_->Read();
}

RecordCache::Shard& RecordCache::ShardOf(const std::string& account) {
    return shards_[std::hash<std::string>{}(account) % kShards];
}

void RecordCache::CheckForeignWrites() {
    if (!counter_) return;
    uint64_t now = counter_->Read();
    if (now == expected_.load(std::memory_order_acquire)) return;
    // Somebody else committed: everything may be stale. Dropping after the read above means
    // every write it counts is already visible to the database reads that refill the cache.
    for (Shard& s : shards_) {
        std::lock_guard lock(s.mutex);
        s.entries.clear();
        ++s.generation;
    }
    expected_.store(now, std::memory_order_release);
}

RecordCache::Lookup RecordCache::Find(const std::string& account) {
    Lookup out;
    if (!Enabled()) return out;
    CheckForeignWrites();
    Shard& s = ShardOf(account);
    std::lock_guard lock(s.mutex);
    auto it = s.entries.find(account);
    if (it == s.entries.end()) {
        out.ticket = s.generation;
        return out;
    }
    out.hit = true;
    if (it->second.record) out.record = *it->second.record;
    return out;
}

void RecordCache::Put(Shard& s, const std::string& account,
                      const std::optional<StoredRecord>& record) {
    auto it = s.entries.find(account);
    if (it == s.entries.end()) {
        if (s.entries.size() >= perShard_) s.entries.erase(s.entries.begin());
        it = s.entries.emplace(account, Entry{}).first;
    }
    it->second.record = record ? std::make_shared<const StoredRecord>(*record) : nullptr;
}

void RecordCache::Fill(const std::string& account, const std::optional<StoredRecord>& record,
                       uint64_t ticket) {
    if (!Enabled()) return;
    Shard& s = ShardOf(account);
    std::lock_guard lock(s.mutex);
    // A write or a drop since the lookup may have made this answer old.
    if (s.generation != ticket) return;
    Put(s, account, record);
}

void RecordCache::Wrote(const std::string& account, const std::optional<StoredRecord>& record) {
    if (Enabled()) {
        Shard& s = ShardOf(account);
        std::lock_guard lock(s.mutex);
        ++s.generation;
        Put(s, account, record);
    }
    if (!counter_) return;
    uint64_t after = counter_->Bump();
    // Account for this increment only when nobody else's came in between; otherwise the next
    // lookup sees a difference and drops the cache, which is always safe.
    uint64_t before = after - 1;
    expected_.compare_exchange_strong(before, after, std::memory_order_acq_rel);
}

}  // namespace server
