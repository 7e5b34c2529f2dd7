#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// 64-bit instance id: slot index + 1 in the low half, the slot's generation in the high half.
// Zero is never a live object.
using InstanceId = uint64_t;

// Base of everything that lives in a scene. Every live Object is in the object registry, so a
// handle can tell whether its object still exists without touching freed memory.
class Object {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    InstanceId GetInstanceID() const { return id_; }
    virtual const std::string& Name() const;
    virtual void SetName(std::string_view name);

    // Looks up a live object; null when the id is zero, stale or never existed.
    static Object* Find(InstanceId id);
    static size_t LiveCount();

protected:
    Object();

private:
    InstanceId id_;
};

}  // namespace engine
