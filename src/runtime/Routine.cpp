/*
 * Holds what a suspended routine waits for and builds the texts shown for it. Each setter of
 * WaitValue switches the kind and lets go of the task or shared object held before, so a past wait
 * keeps nothing alive. Routine reads its state from the coroutine's promise and falls back to
 * shared defaults when it has no frame.
 */
#include "runtime/Routine.h"

#include <string_view>

#include "runtime/CoroutineClass.h"

namespace Vesk {

std::string WaitValue::ToString() const {
    switch (kind_) {
        case Kind::None:
            return "null";
        case Kind::Task:
            return task_ ? task_->ToString() : std::string("null");
        case Kind::Object:
            break;
    }
    switch (key_.kind) {
        case WaitKey::Kind::SceneObject: {
            // Looked up by id each time, so an object that is gone reads as null.
            const engine::Object* o = engine::Object::Find(key_.id);
            return o ? o->Name() : std::string("null");
        }
        case WaitKey::Kind::Shared:
            return describe_ ? describe_() : std::string("object");
        case WaitKey::Kind::Text:
            return key_.text;
    }
    return "null";
}

void WaitValue::SetTask(CoroutineClassPtr task) {
    kind_ = Kind::Task;
    task_ = std::move(task);
    if (holder_) holder_.reset();
}

// The object must not be null: its id is read here.
void WaitValue::SetSceneObject(const engine::Object* object) {
    kind_ = Kind::Object;
    task_.reset();
    holder_.reset();
    describe_ = {};
    key_ = {WaitKey::Kind::SceneObject, object->GetInstanceID(), {}};
}

void WaitValue::SetShared(std::shared_ptr<const void> holder,
                          std::function<std::string()> describe) {
    kind_ = Kind::Object;
    task_.reset();
    // The key takes the address before the next line moves the pointer away and leaves holder
    // empty.
    key_ = {WaitKey::Kind::Shared, uint64_t(reinterpret_cast<uintptr_t>(holder.get())), {}};
    holder_ = std::move(holder);
    describe_ = std::move(describe);
}

void WaitValue::SetText(std::string text) {
    kind_ = Kind::Object;
    task_.reset();
    holder_.reset();
    describe_ = {};
    key_ = {WaitKey::Kind::Text, 0, std::move(text)};
}

// The reference points into the routine's frame and ends with it.
const std::string& Routine::Description() const {
    static const std::string kNone = "null";
    return handle_ ? handle_.promise().description : kNone;
}

const WaitValue& Routine::NoWait() {
    static const WaitValue none;
    return none;
}

namespace detail {
// "Vesk::Routine ns::Body(int)" -> "ns::Body".
std::string ShortFunctionName(const char* signature) {
    std::string s = signature ? signature : "";
    // Clang spells an unnamed namespace "(anonymous namespace)", GCC "{anonymous}": its
    // parenthesis is not the parameter list.
    static constexpr std::string_view kClangAnonymous = "(anonymous namespace)";
    // The replacement has no parenthesis, so the loop ends and the next search finds the parameter
    // list.
    for (size_t at; (at = s.find(kClangAnonymous)) != std::string::npos;) {
        s.replace(at, kClangAnonymous.size(), "{anonymous}");
    }
    size_t paren = s.find('(');
    std::string head = paren == std::string::npos ? s : s.substr(0, paren);
    // What stands before the last space, such as the return type, is dropped.
    size_t space = head.rfind(' ');
    if (space != std::string::npos) head = head.substr(space + 1);
    return head.empty() ? std::string("Routine") : head;
}
}  // namespace detail

}  // namespace Vesk
