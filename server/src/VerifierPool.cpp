#include "VerifierPool.h"

namespace server {

VerifierPool::VerifierPool(int threads, size_t queueLength) : queueLength_(queueLength) {
    for (int i = 0; i < std::max(1, threads); ++i) threads_.emplace_back([this] { Work(); });
}

VerifierPool::~VerifierPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    for (auto& t : threads_) t.join();
}

bool VerifierPool::TryPost(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_ || queue_.size() >= queueLength_) return false;
        queue_.push_back(std::move(job));
    }
    changed_.notify_one();
    return true;
}

size_t VerifierPool::Pending() {
    std::lock_guard lock(mutex_);
    return queue_.size() + running_;
}

void VerifierPool::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;
        auto job = std::move(queue_.front());
        queue_.pop_front();
        ++running_;
        lock.unlock();
        job();  // jobs catch their own errors
        lock.lock();
        --running_;
    }
}

}  // namespace server
