#pragma once
#include <memory>

#include "engine/Behaviour.h"
#include "engine/SingleInstance.h"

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

// Base of scene components with one published instance (engine::SingleInstance): the last one
// created wins, and a destroyed component clears it only when it is the published one.
template <class T>
class scSingleToneForMB : public engine::Behaviour {
public:
    static T* Instance() { return engine::SingleInstance<T>::Get(); }
    static bool IsExistInstance() { return engine::SingleInstance<T>::Exists(); }

    ~scSingleToneForMB() override { engine::SingleInstance<T>::Withdraw(this); }

protected:
    scSingleToneForMB() { engine::SingleInstance<T>::Publish(this); }
    void OnDestroy() override { engine::SingleInstance<T>::Withdraw(this); }
};

}  // namespace Vesk
