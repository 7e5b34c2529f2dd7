#pragma once
#include <deque>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/SingleInstance.h"
#include "runtime/scObjectPoolNode.h"

namespace Vesk {

// Keeps copies of templates for reuse. A returned copy is parked inactive under a hidden holder
// after its destroy hooks ran; a reused one is reactivated and its start hooks run again at the
// pool's next frame step. Reuse is first in, first out.
//
//   auto* spark = scObjectPool::Instance()->CreatedPooled(parent, "Effects/Spark");
//   scObjectPool::Instance()->DestroyPooled(spark);           // back to the pool
//   auto* v = scObjectPool::Instance()->CreatedPooled<scVelocity>(parent, "Effects/Spark");
class scObjectPool : public engine::Behaviour {
public:
    using NodeList = std::deque<engine::Ref<scObjectPoolNode>>;

    static scObjectPool* Instance();
    static scObjectPool* ExistingInstance() { return engine::SingleInstance<scObjectPool>::Get(); }

    engine::Ref<engine::GameObject> parent_of_destroyd;
    std::vector<engine::Ref<scObjectPoolNode>> waitForStart;

    engine::GameObject* CreatedPooled(engine::GameObject* parent, std::string_view templatePath);
    engine::GameObject* CreatedPooled(engine::Component* parent, std::string_view templatePath) {
        return CreatedPooled(parent ? parent->GetGameObject() : nullptr, templatePath);
    }
    engine::GameObject* CreatedPooled(std::string_view templatePath) {
        return CreatedPooled(static_cast<engine::GameObject*>(nullptr), templatePath);
    }
    template <class T>
    T* CreatedPooled(engine::GameObject* parent, std::string_view templatePath) {
        engine::GameObject* o = Create(parent, templatePath, std::type_index(typeid(T)));
        return o ? o->GetComponent<T>() : nullptr;
    }
    template <class T>
    T* CreatedPooled(engine::Component* parent, std::string_view templatePath) {
        return CreatedPooled<T>(parent ? parent->GetGameObject() : nullptr, templatePath);
    }

    void DestroyPooled(engine::GameObject* copy);
    void DestroyPooled(engine::Component* copy) {
        if (copy) DestroyPooled(copy->GetGameObject());
    }

    static engine::GameObject* TryRecycleFromPool(std::string_view templatePath,
                                                  bool RemoveFromPool);
    template <class T>
    static T* TryRecycleFromPool(std::string_view templatePath, bool RemoveFromPool) {
        engine::GameObject* o = TryRecycleFromPool(templatePath, RemoveFromPool);
        return o ? o->GetComponent<T>() : nullptr;
    }

    static bool IsAlive(const engine::GameObject* o);
    static bool IsAlive(const engine::Component* c) { return c && IsAlive(c->GetGameObject()); }
    // The incarnation test: still the same use of the copy as when RecycleCount was read.
    static bool IsAlive(const engine::GameObject* o, int RecycleCount);
    static bool IsAlive(const engine::Component* c, int RecycleCount) {
        return c && IsAlive(c->GetGameObject(), RecycleCount);
    }

    // The template's list of parked copies, made empty on first use.
    static NodeList& GetList(std::string_view templatePath);
    static void TrimAll();
    void ClearAllPooledObjects();
    std::string TraceState() const;

    void Update() override;
    void OnDestroy() override;

private:
    engine::GameObject* Create(engine::GameObject* parent, std::string_view templatePath,
                               std::type_index type);
    static size_t ListIndex(std::string_view templatePath);
    static scObjectPoolNode* Recycle(size_t listIndex, std::string_view templatePath,
                                     bool RemoveFromPool);

    struct Entry {
        std::string templatePath;
        NodeList nodes;
    };
    // Shared by the whole process and outliving a destroyed pool; kept in first-use order.
    static std::vector<Entry>& Dictionary();
    static std::unordered_map<std::string, size_t>& DictionaryIndex();
};

namespace scObjectPoolExtensionMothods {
inline bool IsAlivePool(const engine::GameObject* o) {
    return scObjectPool::IsAlive(o);
}
inline bool IsAlivePool(const engine::Component* c) {
    return scObjectPool::IsAlive(c);
}
inline void DestroyPooledIfNotNull(engine::GameObject* o) {
    if (scObjectPool::IsAlive(o)) scObjectPool::Instance()->DestroyPooled(o);
}
inline void DestroyPooledIfNotNull(engine::Component* c) {
    if (scObjectPool::IsAlive(c)) scObjectPool::Instance()->DestroyPooled(c);
}
// The action runs with the T component at the copy's next return to the pool (replacing any
// earlier one).
template <class T, class F>
T* WhenRecycled(T* from, F action) {
    if (!from) return from;
    auto* node = from->GetGameObject()->template GetComponent<scObjectPoolNode>();
    if (!node) return from;
    engine::Ref<engine::GameObject> object(from->GetGameObject());
    node->WhenPoolDeath = Util::DelegateVoid0Param([object, action] {
        if (engine::GameObject* o = object.Get()) action(o->GetComponent<T>());
    });
    return from;
}
}  // namespace scObjectPoolExtensionMothods

}  // namespace Vesk
