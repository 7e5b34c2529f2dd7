#pragma once
#include <functional>
#include <memory>

// The wait task of a server call, on the in-house task scheduler.
class ServerWaitTask {
public:
    bool IsRunning() const { return running_; }
    bool IsFinished() const { return !running_; }

private:
    friend class ServerWaitScheduler;
    std::function<bool()> done_;
    bool running_ = true;
};
using ServerWait = std::shared_ptr<ServerWaitTask>;

// Starts the task: its first step runs at once, then once per scheduler tick, ending in the
// first step that sees done() true.
ServerWait StartServerWait(std::function<bool()> done);

class ServerWaitScheduler {
public:
    static void Tick();
    static ServerWait Start(std::function<bool()> done);
};
