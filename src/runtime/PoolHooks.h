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

// Calls the hook on the behaviour. Every behaviour has all three (the engine's own are empty),
// so calling one its class does not define does nothing, and the pool need not ask which
// classes define which.
void RunPoolHook(engine::Behaviour& behaviour, PoolHook hook);

}  // namespace Vesk
