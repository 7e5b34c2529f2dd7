#include "engine/BackHandler.h"

#include <algorithm>
#include <vector>

#include "engine/GameObject.h"
#include "engine/World.h"

namespace engine {

namespace {
uint64_t NextOrder() {
    static uint64_t order = 0;  // main thread only, like every behaviour hook
    return ++order;
}
}  // namespace

void BackHandler::OnEnable() { enabledOrder_ = NextOrder(); }

bool BackHandler::Dispatch() {
    std::vector<BackHandler*> handlers = World::Get().FindObjectsOfType<BackHandler>();
    std::erase_if(handlers, [](BackHandler* h) {
        return !h->IsActiveAndEnabled() || !h->onBack || h->gameObject().IsDestroyPending();
    });
    std::sort(handlers.begin(), handlers.end(), [](BackHandler* a, BackHandler* b) {
        return a->layer != b->layer ? a->layer > b->layer : a->enabledOrder_ > b->enabledOrder_;
    });
    // Handlers may destroy or make objects: ask by handle, and stop at the first taker.
    std::vector<Ref<BackHandler>> order(handlers.begin(), handlers.end());
    for (const Ref<BackHandler>& ref : order) {
        BackHandler* h = ref.Get();
        if (h && h->IsActiveAndEnabled() && h->onBack && h->onBack()) return true;
    }
    return false;
}

}  // namespace engine
