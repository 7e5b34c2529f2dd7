/*
 * Turns a recorded PoolHook value into the matching call on the behaviour; a value outside the
 * enumerators does nothing.
 */
#include "runtime/PoolHooks.h"

namespace Vesk {

void RunPoolHook(engine::Behaviour& behaviour, PoolHook hook) {
    switch (hook) {
        case PoolHook::Awake:
            behaviour.Awake();
            return;
        case PoolHook::Start:
            behaviour.Start();
            return;
        case PoolHook::OnDestroy:
            behaviour.OnDestroy();
            return;
    }
}

}  // namespace Vesk
