/*
 * Checks on each step whether a suspended coroutine's wait is over and, if so, resumes its body.
 * The awaiters store the wait in the promise as an absolute deadline, on either the scaled or the
 * real clock.
 */
#include "engine/Coroutine.h"

#include "engine/Time.h"

namespace engine {

bool Coroutine::Step(double gameTime, double realTime) {
    if (Done()) return false;
    auto& p = handle_.promise();
    switch (p.kind) {
        case WaitKind::NextFrame: break;
        case WaitKind::Seconds:
            if ((p.realtime ? realTime : gameTime) < p.resumeAt) return true;
            break;
        case WaitKind::Until:
            if (p.until && !p.until()) return true;
            break;
    }
    // The old wait is cleared before resuming, because the body may record its next wait while it
    // runs and that one must survive.
    p.kind = WaitKind::NextFrame;
    p.until = nullptr;
    handle_.resume();
    return !handle_.done();
}

void WaitForSeconds::await_suspend(Coroutine::Handle h) const noexcept {
    auto& p = h.promise();
    p.kind = Coroutine::WaitKind::Seconds;
    p.realtime = false;
    p.resumeAt = Time::Elapsed() + seconds;
}

void WaitForSecondsRealtime::await_suspend(Coroutine::Handle h) const noexcept {
    auto& p = h.promise();
    p.kind = Coroutine::WaitKind::Seconds;
    p.realtime = true;
    p.resumeAt = Time::RealtimeSinceStartup() + seconds;
}

}  // namespace engine
