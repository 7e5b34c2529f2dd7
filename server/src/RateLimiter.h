#pragma once
#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

// Per-account token buckets for saves. Kept in this instance's memory only: several
// instances each allow the rate, which is fine for a guard against a runaway client.
class RateLimiter {
public:
    RateLimiter(double perSecond, double burst) : rate_(perSecond), burst_(burst) {}

    // 0 when allowed (and counted), else the whole seconds to wait before trying again.
    int Acquire(const std::string& account, double nowSeconds);

private:
    struct Bucket {
        double tokens;
        double at;
    };
    struct Shard {
        std::mutex mutex;
        std::unordered_map<std::string, Bucket> buckets;
    };
    static constexpr size_t kShards = 16;
    static constexpr size_t kMaxPerShard = 4096;

    double rate_;
    double burst_;
    std::array<Shard, kShards> shards_;
};

}  // namespace server
