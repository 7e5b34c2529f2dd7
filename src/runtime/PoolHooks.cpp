#include "runtime/PoolHooks.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace Vesk {

namespace {

using HookFn = void (engine::Behaviour::*)();

HookFn Member(PoolHook hook) {
    switch (hook) {
        case PoolHook::Awake:
            return &engine::Behaviour::Awake;
        case PoolHook::Start:
            return &engine::Behaviour::Start;
        case PoolHook::OnDestroy:
            return &engine::Behaviour::OnDestroy;
    }
    return &engine::Behaviour::Start;
}

// The function a virtual hook dispatches to on this object, read from its virtual table as
// the Itanium C++ ABI (GCC, Clang) lays out member function pointers.
const void* Target(const engine::Behaviour* object, HookFn fn) {
    struct Rep {
        uintptr_t ptr;
        ptrdiff_t adj;
    } rep;
    static_assert(sizeof(HookFn) == sizeof(Rep));
    std::memcpy(&rep, &fn, sizeof rep);
#if defined(__arm__) || defined(__aarch64__)
    const bool isVirtual = rep.adj & 1;
    const uintptr_t offset = rep.ptr;
    const ptrdiff_t adj = rep.adj >> 1;
#else
    const bool isVirtual = rep.ptr & 1;
    const uintptr_t offset = rep.ptr - 1;
    const ptrdiff_t adj = rep.adj;
#endif
    if (!isVirtual) return reinterpret_cast<const void*>(rep.ptr);
    const char* self = reinterpret_cast<const char*>(object) + adj;
    const void* const* table;
    std::memcpy(&table, self, sizeof table);
    return table[offset / sizeof(void*)];
}

// A behaviour that defines no hook of its own: what the engine's base class dispatches to.
struct Plain final : engine::Behaviour {};

const void* BaseTarget(PoolHook hook) {
    static const auto targets = [] {
        Plain probe;
        return std::array<const void*, 3>{Target(&probe, Member(PoolHook::Awake)),
                                          Target(&probe, Member(PoolHook::Start)),
                                          Target(&probe, Member(PoolHook::OnDestroy))};
    }();
    return targets[size_t(hook)];
}

}  // namespace

bool HasPoolHook(const engine::Behaviour& behaviour, PoolHook hook) {
    return Target(&behaviour, Member(hook)) != BaseTarget(hook);
}

void RunPoolHook(engine::Behaviour& behaviour, PoolHook hook) {
    (behaviour.*Member(hook))();
}

}  // namespace Vesk
