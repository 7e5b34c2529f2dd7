#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/Object.h"
#include "engine/StdCoroutine.h"
#include "engine/Ref.h"

namespace Vesk {

class CoroutineClass;
using CoroutineClassPtr = std::shared_ptr<CoroutineClass>;

// Identity of a wait object that is not a task: a scene object (by its instance id, never by
// address), a shared object (kept alive by the wait itself, so its address cannot be reused
// while anyone waits on it) or a text (by value).
struct WaitKey {
    enum class Kind : uint8_t { SceneObject, Shared, Text };
    Kind kind = Kind::Text;
    uint64_t id = 0;
    std::string text;
    bool operator==(const WaitKey& o) const {
        return kind == o.kind && id == o.id && text == o.text;
    }
};

// What a routine waits for after a step: nothing (the next tick), a task, or another object.
class WaitValue {
public:
    enum class Kind : uint8_t { None, Task, Object };

    Kind kind() const { return kind_; }
    bool IsNone() const { return kind_ == Kind::None; }
    const CoroutineClassPtr& Task() const { return task_; }
    const WaitKey& Key() const { return key_; }
    // "null" for none, the task's text, or the object's text.
    std::string ToString() const;

    void SetNone() {
        kind_ = Kind::None;
        if (task_) task_.reset();
        if (holder_) holder_.reset();
    }
    void SetTask(CoroutineClassPtr task);
    void SetSceneObject(const engine::Object* object);
    void SetShared(std::shared_ptr<const void> holder, std::function<std::string()> describe);
    void SetText(std::string text);

private:
    Kind kind_ = Kind::None;
    CoroutineClassPtr task_;
    WaitKey key_;
    std::shared_ptr<const void> holder_;
    std::function<std::string()> describe_;
};

namespace detail {
template <class T>
concept HasToString = requires(const T& t) {
    { t.ToString() } -> std::convertible_to<std::string>;
};
std::string ShortFunctionName(const char* signature);
}  // namespace detail

// A resumable routine of the task scheduler: a C++20 coroutine that co_yields its wait value.
//
//   Vesk::Routine Blink(engine::Ref<engine::GameObject> o) {
//       for (int i = 0; i < 3; ++i) {
//           o->SetActive(!o->ActiveSelf());
//           co_yield Vesk::CWait::ForSeconds(0.5f);  // wait on a task
//       }
//       co_yield nullptr;  // wait for the next tick
//   }
//
// Its description (for ToString) is the coroutine function's name unless set with Describe.
// A lambda used as a routine should not capture: its captures live in the lambda object, which
// is usually gone long before the routine ends. Pass what it needs as parameters (they are
// copied into the routine).
class Routine {
public:
    struct promise_type {
        WaitValue wait;
        std::exception_ptr error;
        std::string description;

        // The compiler's own builtin rather than std::source_location, which not every
        // standard library has yet: the same name on every tool-chain.
        promise_type(const char* function = __builtin_FUNCTION())
            : description(detail::ShortFunctionName(function)) {}
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept {
            return {};
        }
        std::suspend_always final_suspend() noexcept {
            return {};
        }
        void return_void() {}
        void unhandled_exception() {
            error = std::current_exception();
        }

        std::suspend_always yield_value(std::nullptr_t) noexcept {
            wait.SetNone();
            return {};
        }
        template <class T>
        std::suspend_always yield_value(const std::shared_ptr<T>& object) {
            if constexpr (std::is_base_of_v<CoroutineClass, T>) {
                if (object) {
                    wait.SetTask(object);
                } else {
                    wait.SetNone();
                }
            } else if (!object) {
                wait.SetNone();
            } else if constexpr (detail::HasToString<T>) {
                std::weak_ptr<T> weak = object;
                wait.SetShared(object, [weak] {
                    auto o = weak.lock();
                    return o ? std::string(o->ToString()) : std::string("null");
                });
            } else {
                wait.SetShared(object, {});
            }
            return {};
        }
        template <class T>
        requires std::is_base_of_v<engine::Object, T> std::suspend_always yield_value(T* object) {
            if (object) {
                wait.SetSceneObject(object);
            } else {
                wait.SetNone();
            }
            return {};
        }
        template <class T>
        std::suspend_always yield_value(const engine::Ref<T>& object) {
            return yield_value(object.Get());
        }
        std::suspend_always yield_value(std::string text) {
            wait.SetText(std::move(text));
            return {};
        }
        std::suspend_always yield_value(const char* text) {
            return yield_value(std::string(text));
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        Reset();
    }

    bool Valid() const {
        return bool(handle_);
    }
    // Runs the routine up to its next wait point; false when it has no more steps. An error
    // raised by the body is raised again here.
    bool MoveNext() {
        if (!handle_ || handle_.done()) return false;
        handle_.resume();
        if (handle_.promise().error)
            std::rethrow_exception(std::exchange(handle_.promise().error, {}));
        return !handle_.done();
    }
    const WaitValue& Current() const {
        return handle_ ? handle_.promise().wait : NoWait();
    }
    const std::string& Description() const;
    Routine&& Describe(std::string text) && {
        if (handle_) handle_.promise().description = std::move(text);
        return std::move(*this);
    }
    void Describe(std::string text) & {
        if (handle_) handle_.promise().description = std::move(text);
    }
    // Drops the routine's frame (and whatever its wait value holds).
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }

private:
    static const WaitValue& NoWait();
    Handle handle_;
};

}  // namespace Vesk
