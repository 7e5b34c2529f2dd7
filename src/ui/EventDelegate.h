#pragma once
#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace ui {

// An argument bound to a click (or change) handler: the value and the type the handler
// expects, so a handler can check what it was given.
struct EventParameter {
    std::any value;
    std::string expectedType;

    template <class T>
    const T* Get() const {
        return std::any_cast<T>(&value);
    }
};

EventParameter MakeParameter(std::any value, std::string expectedType);

// Behaviours whose named handlers take bound arguments implement this beside HandleEvent.
class IParameterHandler {
public:
    virtual ~IParameterHandler() = default;
    virtual bool HandleEventWith(std::string_view name,
                                 const std::vector<EventParameter>& parameters) = 0;
};

// One binding of a control to a handler. The target is held by handle: once it is destroyed
// the binding does nothing (and reads as invalid), whatever later takes its place.
class EventDelegate {
public:
    EventDelegate() = default;
    // A handler called by name: target->HandleEvent(method), or, with parameters, the target's
    // IParameterHandler::HandleEventWith(method, parameters).
    EventDelegate(engine::Behaviour* target, std::string method,
                  std::vector<EventParameter> parameters = {});

    // Calls fn while owner exists; a null owner means always.
    static EventDelegate Bind(const engine::Object* owner, std::function<void()> fn);
    template <class T>
    static EventDelegate Bind(T* target, void (T::*method)()) {
        engine::Ref<T> ref(target);
        return Bind(target, [ref, method] {
            if (T* t = ref.Get()) (t->*method)();
        });
    }
    // A handler with one bound argument, given to it on every call.
    template <class T, class A, class V>
    static EventDelegate Bind(T* target, void (T::*method)(A), V&& argument) {
        using Arg = std::decay_t<A>;
        engine::Ref<T> ref(target);
        Arg value(std::forward<V>(argument));
        EventDelegate d = Bind(target, [ref, method, value] {
            if (T* t = ref.Get()) (t->*method)(value);
        });
        d.parameters_.push_back(MakeParameter(value, typeid(Arg).name()));
        return d;
    }

    // False once the target is gone (or for an empty delegate).
    bool IsValid() const;
    // Runs the handler; false when it could not run.
    bool Execute() const;

    engine::Object* Target() const { return target_.Get(); }
    const std::string& MethodName() const { return method_; }
    const std::vector<EventParameter>& Parameters() const { return parameters_; }

    // Runs every valid delegate of a list (a copy, so handlers may change the list).
    static void Execute(const std::vector<EventDelegate>& list);

private:
    engine::Ref<engine::Object> target_;
    bool hasTarget_ = false;
    std::string method_;
    std::vector<EventParameter> parameters_;
    std::function<void()> fn_;
};

}  // namespace ui
