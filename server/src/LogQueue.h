#pragma once
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace server {

// Log lines go to a file descriptor (stdout) through a bounded queue that a thread of its own
// drains, so a reader that stops reading (a stalled pipe, a full log collector) can never
// block the threads that serve requests. When the queue is full, new lines are dropped and
// counted; once the reader takes lines again, one line tells how many were lost:
// {"event":"log_lines_dropped","count":N}.
class LogQueue {
public:
    LogQueue(int fd, size_t maxLines);
    ~LogQueue();  // Close(0) if not closed
    LogQueue(const LogQueue&) = delete;
    LogQueue& operator=(const LogQueue&) = delete;

    // One line (a newline is added). Never blocks on the reader.
    void Write(std::string_view line);
    // Stops taking lines and waits at most `graceMs` for the queue to drain; a writer still
    // stuck on the reader after that is abandoned (it ends with the process).
    void Close(int graceMs);

    uint64_t Dropped() const;

private:
    struct State;
    static void Drain(std::shared_ptr<State> state);
    std::shared_ptr<State> state_;
    std::thread thread_;
};

}  // namespace server
