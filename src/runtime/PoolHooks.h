#pragma once
#include <string_view>

#include "engine/Behaviour.h"

namespace Vesk {

// The lifecycle hooks the object pool records and re-runs, by their fixed names.
enum class PoolHook { Awake, Start, OnDestroy };
inline constexpr std::string_view kPoolHookNames[] = {"Awake", "Start", "OnDestroy"};
inline std::string_view PoolHookName(PoolHook h) {
    return kPoolHookNames[int(h)];
}

// Whether the behaviour's class (or a class between it and engine::Behaviour) defines the hook;
// the engine's own empty hooks never count.
bool HasPoolHook(const engine::Behaviour& behaviour, PoolHook hook);
// Calls the hook on the behaviour.
void RunPoolHook(engine::Behaviour& behaviour, PoolHook hook);

}  // namespace Vesk
