#pragma once
#include <cassert>
#include <compare>
#include <cstddef>
#include <functional>
#include <type_traits>

#include "engine/Object.h"

namespace engine {

// A weak handle to a scene object or component. It holds only the instance id and reads as
// null once the object is gone, even if another object later takes the same memory or slot.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : id_(object ? static_cast<const Object*>(object)->GetInstanceID() : 0) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // A handle is only ever made from a T*, so the object behind a live id is a T and the
    // cast needs no run-time check.
    T* Get() const { return static_cast<T*>(Object::Find(id_)); }
    T* operator->() const {
        T* p = Get();
        assert(p && "dereferencing a handle to an object that no longer exists");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Object::Find(id_) != nullptr; }
    bool IsValid() const { return Object::Find(id_) != nullptr; }

    InstanceId Id() const { return id_; }
    void Reset() { id_ = 0; }

    // Identity compares ids, so two handles to a destroyed object stay equal to each other but
    // never equal to a handle to a newer object.
    bool operator==(const Ref& other) const { return id_ == other.id_; }
    auto operator<=>(const Ref& other) const { return id_ <=> other.id_; }
    bool operator==(std::nullptr_t) const { return Object::Find(id_) == nullptr; }

private:
    InstanceId id_ = 0;
};

template <class T>
Ref(T*) -> Ref<T>;

// What `kept` refers to; only while it reads null is `find` asked, and its answer kept. How one
// manager holds another it works with: found once (at Start or first use) and kept while it
// lives, instead of looked up again at every call.
template <class T, class Find>
T* KeptOrFound(Ref<T>& kept, Find&& find) {
    if (T* live = kept.Get()) return live;
    kept = Ref<T>(find());
    return kept.Get();
}

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
    size_t operator()(const engine::Ref<T>& r) const noexcept {
        return std::hash<uint64_t>{}(r.Id());
    }
};
