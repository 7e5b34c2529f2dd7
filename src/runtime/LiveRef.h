#pragma once
#include "engine/Object.h"
#include "engine/Ref.h"

namespace Vesk::detail {

// The object a handle was made from, or null once it is gone. An id is never handed to another
// object, so a live id still names the very object (of type T) the handle was made from; this
// skips the checked cast of Ref::Get on hot paths.
template <class T>
T* Live(const engine::Ref<T>& ref) {
    return static_cast<T*>(engine::Object::Find(ref.Id()));
}

}  // namespace Vesk::detail
