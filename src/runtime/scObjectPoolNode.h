#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "runtime/PoolHooks.h"
#include "runtime/Util.h"

namespace Vesk {

// Placed on templates: the hooks named here are not re-run by the pool for this object (and,
// with AffectRecusively, for every object the recording walk visits after it).
class scObjectPoolNodeNotBake : public engine::Component {
public:
    std::vector<std::string> NotBakeName{"Awake", "Start", "OnDestroy"};
    bool AffectRecusively = true;
};

// Components derived from this have their hooks recorded even under a marker.
class scAbsObjectPoolIgnoreNotBake : public engine::Behaviour {};

// Added to every copy made through the pool: its template, its use count and its recorded hooks.
class scObjectPoolNode : public engine::Component {
public:
    struct BakedRun {
        PoolHook hook;
        engine::Ref<engine::Behaviour> component;
    };

    static inline int id_generator = 0;

    int UniqueID = ++id_generator;
    int RecycledCount = 0;
    bool IsAlive = true;
    // The type the copy was requested as (engine::GameObject for a plain object); a node
    // without one is not poolable.
    std::optional<std::type_index> OriginalType;
    // The template's resource path: the key of its pool list.
    std::string OriginalObject;
    Util::DelegateVoid0Param WhenPoolDeath;
    std::vector<BakedRun> baked_runs;
    // Where the template's list sits in the pool's map (found once, at the first copy).
    size_t listIndex = SIZE_MAX;

    // Records, once, the hooks of the copy and all its descendants.
    void Bake();
    // Runs every recorded entry of that hook, in order. Errors propagate to the caller.
    void Run(PoolHook hook);
    void Run(std::string_view name);
};

}  // namespace Vesk
