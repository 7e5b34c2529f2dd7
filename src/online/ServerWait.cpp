/*
 * Keeps the unfinished waits in one list and asks each one's condition once per tick, dropping
 * those that report done.
 */
#include "online/ServerWait.h"

#include <vector>

namespace {
std::vector<ServerWait>& Tasks() {
    static std::vector<ServerWait> tasks;
    return tasks;
}
}  // namespace

ServerWait ServerWaitScheduler::Start(std::function<bool()> done) {
    auto task = std::make_shared<ServerWaitTask>();
    task->done_ = std::move(done);
    // A condition already true ends the task here, so it never enters the list.
    if (task->done_()) {
        task->running_ = false;
    } else {
        Tasks().push_back(task);
    }
    return task;
}

void ServerWaitScheduler::Tick() {
    // Loops over a copy because a condition may itself start a wait, and that push could
    // invalidate the iterators of the live list.
    auto tasks = Tasks();
    for (auto& t : tasks) {
        if (t->done_()) t->running_ = false;
    }
    std::erase_if(Tasks(), [](const ServerWait& t) { return !t->running_; });
}

ServerWait StartServerWait(std::function<bool()> done) {
    return ServerWaitScheduler::Start(std::move(done));
}
