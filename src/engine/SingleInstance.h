#pragma once
#include "engine/Object.h"

namespace engine {

// The published instance of a class that has one: what the game's static `Instance` fields and
// accessors return. It is a weak handle, so it reads null once the object is gone and a newer
// object in the same slot never answers for it. Every manager and scene controller keeps its
// instance here, in one way:
//
//   MGameManager::MGameManager()  { SingleInstance<MGameManager>::Publish(this); }
//   MGameManager::~MGameManager() { SingleInstance<MGameManager>::Withdraw(this); }
//   MGameManager* MGameManager::InstanceIfExists() { return SingleInstance<MGameManager>::Get(); }
template <class T>
class SingleInstance {
public:
    static T* Get() { return static_cast<T*>(Object::Find(id_)); }
    static bool Exists() { return Object::Find(id_) != nullptr; }

    // The newest one wins (scene controllers publish themselves at creation). Takes the Object
    // side so a base class can publish while the derived part is still being built; the object
    // must be a T.
    static void Publish(const Object* object) { id_ = object ? object->GetInstanceID() : 0; }
    // The first live one wins (process-wide managers that a copy in a scene must not replace).
    static bool PublishIfNone(const Object* object) {
        if (Exists()) return false;
        Publish(object);
        return true;
    }
    // Clears the instance only when it is this object.
    static void Withdraw(const Object* object) {
        if (object && id_ == object->GetInstanceID()) id_ = 0;
    }

private:
    static inline InstanceId id_ = 0;
};

}  // namespace engine
