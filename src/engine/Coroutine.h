#pragma once
#include "engine/StdCoroutine.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

// An engine coroutine: a C++20 coroutine whose body co_awaits the waits below. Owned by the
// World once started; resumed after every Update pass.
//
//   Coroutine Blink() {
//       while (true) { Toggle(); co_await WaitForSeconds{0.5f}; }
//   }
class Coroutine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind { NextFrame, Seconds, Until };

    struct promise_type {
        WaitKind kind = WaitKind::NextFrame;
        double resumeAt = 0;        // scaled game time for Seconds
        bool realtime = false;      // unscaled time
        std::function<bool()> until;

        Coroutine get_return_object() { return Coroutine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { throw; }
    };

    Coroutine() = default;
    explicit Coroutine(Handle h) : handle_(h) {}
    Coroutine(Coroutine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Coroutine() { Reset(); }

    bool Valid() const { return bool(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }
    // Resumes when its wait is over; returns false once finished.
    bool Step(double gameTime, double realTime);

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// co_await NextFrame{}: resume on the next frame's coroutine pass.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const noexcept { h.promise().kind = Coroutine::WaitKind::NextFrame; }
    void await_resume() const noexcept {}
};

// co_await WaitForSeconds{s}: scaled game time.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// co_await WaitForSecondsRealtime{s}: unscaled time.
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// co_await WaitUntil{pred}: checked once per frame.
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Coroutine::Handle h) {
        h.promise().kind = Coroutine::WaitKind::Until;
        h.promise().until = std::move(predicate);
    }
    void await_resume() const noexcept {}
};

// Identifies a started coroutine for StopCoroutine.
struct CoroutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const CoroutineHandle&) const = default;
};

}  // namespace engine
