#include "LogQueue.h"

#include <limits.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <vector>

namespace server {

struct LogQueue::State {
    int fd;
    size_t maxLines;
    std::mutex mutex;
    std::condition_variable changed;
    // The waiting lines, newline-terminated, in one buffer: a line costs a copy, not an
    // allocation made by one thread and freed by another.
    std::string waiting;
    size_t lines = 0;         // in `waiting`
    uint64_t dropped = 0;     // in all
    uint64_t unreported = 0;  // since the last report line
    bool closing = false;
    bool abandoned = false;  // Close gave up waiting: stop at the next chance
    bool finished = false;

    bool Abandoned() {
        std::lock_guard lock(mutex);
        return abandoned;
    }

    // Writes all of `text`, waiting for the reader in short polls so that an abandoned queue
    // notices. False when the text could not be written (reader gone, or abandoned).
    bool WriteAll(std::string_view text) {
        while (!text.empty()) {
            pollfd p{fd, POLLOUT, 0};
            int ready = ::poll(&p, 1, 100);
            if (ready < 0 && errno != EINTR) return false;
            if (ready <= 0) {
                if (Abandoned()) return false;
                continue;
            }
            // At most PIPE_BUF at a time: POLLOUT on a pipe promises room for that much, so
            // the write cannot block however slow the reader is.
            size_t chunk = std::min<size_t>(text.size(), PIPE_BUF);
            ssize_t n = ::write(fd, text.data(), chunk);
            if (n < 0) {
                if (errno == EINTR || errno == EAGAIN) continue;
                return false;  // EPIPE and the like: nobody reads any more
            }
            text.remove_prefix(static_cast<size_t>(n));
        }
        return true;
    }
};

LogQueue::LogQueue(int fd, size_t maxLines) : state_(std::make_shared<State>()) {
    state_->fd = fd;
    state_->maxLines = std::max<size_t>(1, maxLines);
    thread_ = std::thread(Drain, state_);
}

LogQueue::~LogQueue() {
    Close(1000);
}

void LogQueue::Write(std::string_view line) {
    bool wake = false;
    {
        std::lock_guard lock(state_->mutex);
        if (state_->closing) return;
        if (state_->lines >= state_->maxLines) {
            ++state_->dropped;
            ++state_->unreported;
            return;
        }
        state_->waiting.append(line);
        state_->waiting += '\n';
        size_t n = ++state_->lines;
        wake = n == 1 || n == state_->maxLines / 2;
    }
    // The writer waits on an empty queue, or gathers for a moment until half of it is full.
    if (wake) state_->changed.notify_one();
}

uint64_t LogQueue::Dropped() const {
    std::lock_guard lock(state_->mutex);
    return state_->dropped;
}

void LogQueue::Drain(std::shared_ptr<State> s) {
    std::string text;  // swapped with the queue's buffer, so both keep their capacity
    for (;;) {
        size_t batch = 0;
        uint64_t lost = 0;
        {
            std::unique_lock lock(s->mutex);
            s->changed.wait(lock, [&] { return s->closing || s->lines > 0; });
            // Gather for a moment: under load one wake-up and one write then carry many
            // lines instead of a thread switch per request.
            s->changed.wait_for(lock, std::chrono::milliseconds(2),
                                [&] { return s->closing || s->lines >= s->maxLines / 2; });
            if (s->lines == 0 || s->abandoned) break;
            text.clear();
            text.swap(s->waiting);
            batch = s->lines;
            s->lines = 0;
        }
        bool ok = s->WriteAll(text);
        {
            std::lock_guard lock(s->mutex);
            if (!ok) {
                s->dropped += batch;
                s->unreported += batch;
                if (s->abandoned) break;
                continue;
            }
            lost = s->unreported;
            s->unreported = 0;
        }
        // The reader is back: say what it missed.
        if (lost > 0) {
            std::string report =
                "{\"event\":\"log_lines_dropped\",\"count\":" + std::to_string(lost) + "}\n";
            if (!s->WriteAll(report)) {
                std::lock_guard lock(s->mutex);
                s->unreported += lost;
            }
        }
    }
    std::lock_guard lock(s->mutex);
    s->finished = true;
    s->changed.notify_all();
}

void LogQueue::Close(int graceMs) {
    if (!thread_.joinable()) return;
    std::unique_lock lock(state_->mutex);
    state_->closing = true;
    state_->changed.notify_all();
    bool drained = state_->changed.wait_for(lock, std::chrono::milliseconds(graceMs),
                                            [&] { return state_->finished; });
    if (!drained) {
        state_->abandoned = true;
        state_->changed.notify_all();
    }
    lock.unlock();
    // An abandoned writer notices within one poll interval; it owns its state, so it may
    // outlive this queue harmlessly if the process exits first.
    if (drained) {
        thread_.join();
    } else {
        thread_.detach();
    }
}

}  // namespace server
