#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace server {

// A fixed number of threads taking jobs from a bounded queue: work that must not run on the
// network threads (re-playing a run takes seconds) and that must not pile up without bound.
class VerifierPool {
public:
    VerifierPool(int threads, size_t queueLength);
    ~VerifierPool();  // runs what is queued, then joins
    VerifierPool(const VerifierPool&) = delete;
    VerifierPool& operator=(const VerifierPool&) = delete;

    // False, and the job is dropped, when `queueLength` jobs are already waiting.
    bool TryPost(std::function<void()> job);
    // Jobs waiting and running.
    size_t Pending();

private:
    void Work();

    size_t queueLength_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> queue_;
    size_t running_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace server
