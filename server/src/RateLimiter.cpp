/*
 * Keeps a token bucket per account, spread by hash over separately locked shards, and refills it
 * from the time elapsed whenever that account asks, so no timer is needed.
 */
#include "RateLimiter.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace server {

int RateLimiter::Acquire(const std::string& account, double now) {
    Shard& shard = shards_[std::hash<std::string>{}(account) % kShards];
    std::lock_guard lock(shard.mutex);
    if (shard.buckets.size() >= kMaxPerShard) {
        // Forget accounts whose bucket has refilled; they lose nothing by it.
        std::erase_if(shard.buckets, [&](const auto& kv) {
            return kv.second.tokens + (now - kv.second.at) * rate_ >= burst_;
        });
    }
    auto [it, fresh] = shard.buckets.try_emplace(account, Bucket{burst_, now});
    Bucket& b = it->second;
    b.tokens = std::min(burst_, b.tokens + std::max(0.0, now - b.at) * rate_);
    b.at = now;
    if (b.tokens >= 1.0) {
        b.tokens -= 1.0;
        return 0;
    }
    // At 1 token per second with 0.25 left, 0.75 s is missing and the answer is 1.
    return std::max(1, static_cast<int>(std::ceil((1.0 - b.tokens) / rate_)));
}

}  // namespace server
