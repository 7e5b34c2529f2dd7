#pragma once
#include <memory>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace Vesk {

// The process-wide single instance of a plain class, made with its default constructor on
// first access.
template <class T>
class SingleTone {
public:
    static T& Instance() {
        if (!_instance) _instance = std::make_unique<T>();
        return *_instance;
    }

protected:
    SingleTone() = default;
    static inline std::unique_ptr<T> _instance;
};

// Base of scene components with one published instance: the last one created wins, and a
// destroyed component clears it only when it is the published one.
template <class T>
class scSingleToneForMB : public engine::Behaviour {
public:
    static T* Instance() { return dynamic_cast<T*>(instance_.Get()); }
    static bool IsExistInstance() { return Instance() != nullptr; }

    ~scSingleToneForMB() override {
        if (instance_.Id() == this->GetInstanceID()) instance_.Reset();
    }

protected:
    // Held as a plain object handle: during construction this is not yet a T.
    scSingleToneForMB() {
        instance_ = engine::Ref<engine::Object>(static_cast<engine::Object*>(this));
    }
    void OnDestroy() override {
        if (instance_.Id() == this->GetInstanceID()) instance_.Reset();
    }

private:
    static inline engine::Ref<engine::Object> instance_;
};

}  // namespace Vesk
