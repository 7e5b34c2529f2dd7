/*
 * Runs a control's handler, held either as a stored function or as a target and method name.
 * Execute first asks IsValid whether the target still exists. A function takes precedence; a name
 * goes to the target's own dispatch, whose result is returned.
 */
#include "ui/EventDelegate.h"

namespace ui {

EventParameter MakeParameter(std::any value, std::string expectedType) {
    return {std::move(value), std::move(expectedType)};
}

EventDelegate::EventDelegate(engine::Behaviour* target, std::string method,
                             std::vector<EventParameter> parameters)
    : target_(target),
      hasTarget_(target != nullptr),
      method_(std::move(method)),
      parameters_(std::move(parameters)) {}

EventDelegate EventDelegate::Bind(const engine::Object* owner, std::function<void()> fn) {
    EventDelegate d;
    d.target_ = engine::Ref<engine::Object>(const_cast<engine::Object*>(owner));
    // Remembered apart from the handle, which reads null both for no owner and for a destroyed
    // one; IsValid refuses a stored function just in the second case.
    d.hasTarget_ = owner != nullptr;
    d.fn_ = std::move(fn);
    return d;
}

bool EventDelegate::IsValid() const {
    if (hasTarget_ && !target_.Get()) return false;
    return fn_ != nullptr || (hasTarget_ && !method_.empty());
}

bool EventDelegate::Execute() const {
    if (!IsValid()) return false;
    if (fn_) {
        fn_();
        return true;
    }
    auto* behaviour = dynamic_cast<engine::Behaviour*>(target_.Get());
    if (!behaviour) return false;
    if (!parameters_.empty()) {
        // A target without this interface gets the plain named call, without the arguments.
        if (auto* handler = dynamic_cast<IParameterHandler*>(behaviour)) {
            return handler->HandleEventWith(method_, parameters_);
        }
    }
    return behaviour->HandleEvent(method_);
}

void EventDelegate::Execute(const std::vector<EventDelegate>& list) {
    std::vector<EventDelegate> copy = list;
    for (const EventDelegate& d : copy) d.Execute();
}

}  // namespace ui
