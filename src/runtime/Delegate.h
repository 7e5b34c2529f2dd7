#pragma once
#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace Vesk {

// A callback that may hold several targets, called in the order they were added. The tag keeps
// callback types of the same shape apart (DelegateVoid0Param is not DelegateVoidNoParam).
template <class Signature, class Tag = void>
class Delegate;

template <class R, class... Args, class Tag>
class Delegate<R(Args...), Tag> {
public:
    using Target = std::function<R(Args...)>;

    Delegate() = default;
    Delegate(std::nullptr_t) {}
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Delegate> &&
                                                !std::is_same_v<std::decay_t<F>, std::nullptr_t> &&
                                                std::is_invocable_r_v<R, F&, Args...>>>
    Delegate(F&& f) {
        Add(std::forward<F>(f));
    }

    template <class F>
    Delegate& Add(F&& f) {
        Target t(std::forward<F>(f));
        if (t) targets_.push_back(std::move(t));
        return *this;
    }
    Delegate& operator+=(const Delegate& other) {
        targets_.insert(targets_.end(), other.targets_.begin(), other.targets_.end());
        return *this;
    }
    void Clear() { targets_.clear(); }
    size_t Count() const { return targets_.size(); }
    explicit operator bool() const { return !targets_.empty(); }
    bool operator==(std::nullptr_t) const { return targets_.empty(); }

    // Calls every target; the result is the last target's (a default value when there is none).
    R operator()(Args... args) const {
        // A target may change this delegate, so the call walks a copy.
        if (targets_.size() == 1) {
            Target only = targets_.front();
            return only(args...);
        }
        std::vector<Target> targets = targets_;
        if constexpr (std::is_void_v<R>) {
            for (auto& t : targets) t(args...);
        } else {
            R result{};
            for (auto& t : targets) result = t(args...);
            return result;
        }
    }

private:
    std::vector<Target> targets_;
};

}  // namespace Vesk
