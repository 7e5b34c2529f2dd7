#include "runtime/scObjectPoolNode.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "runtime/LiveRef.h"

namespace Vesk {

namespace {

bool Lists(const scObjectPoolNodeNotBake& marker, std::string_view name) {
    return std::find(marker.NotBakeName.begin(), marker.NotBakeName.end(), name) !=
           marker.NotBakeName.end();
}

void BakeObject(engine::GameObject& o, PoolHook hook,
                std::vector<const scObjectPoolNodeNotBake*>& inherited,
                std::vector<scObjectPoolNode::BakedRun>& out) {
    const std::string_view name = PoolHookName(hook);
    std::vector<const scObjectPoolNodeNotBake*> own;
    for (const auto& c : o.Components()) {
        if (auto* m = dynamic_cast<const scObjectPoolNodeNotBake*>(c.get())) own.push_back(m);
    }
    bool excluded =
        std::any_of(own.begin(), own.end(), [&](auto* m) { return Lists(*m, name); }) ||
        std::any_of(inherited.begin(), inherited.end(), [&](auto* m) { return Lists(*m, name); });
    for (const auto& c : o.Components()) {
        auto* b = dynamic_cast<engine::Behaviour*>(c.get());
        if (!b) continue;  // markers, pool nodes and plain components have no hooks
        if (excluded && !dynamic_cast<scAbsObjectPoolIgnoreNotBake*>(b)) continue;
        // Every behaviour is recorded: a hook its class does not define is the engine's empty one.
        out.push_back({hook, engine::Ref<engine::Behaviour>(b)});
    }
    for (auto* m : own) {
        if (m->AffectRecusively &&
            std::find(inherited.begin(), inherited.end(), m) == inherited.end()) {
            inherited.push_back(m);
        }
    }
    for (const auto& child : o.Children()) BakeObject(*child, hook, inherited, out);
}

}  // namespace

// The result is grouped by hook, and within a hook a parent's entries come before its children's.
// Clearing first keeps a second call from doubling the entries.
void scObjectPoolNode::Bake() {
    baked_runs.clear();
    for (PoolHook hook : {PoolHook::Awake, PoolHook::Start, PoolHook::OnDestroy}) {
        // One list of inherited markers per pass: it only grows, so a recursive marker also
        // covers the later siblings of its object.
        std::vector<const scObjectPoolNodeNotBake*> inherited;
        BakeObject(gameObject(), hook, inherited, baked_runs);
    }
}

void scObjectPoolNode::Run(PoolHook hook) {
    for (size_t i = 0; i < baked_runs.size(); ++i) {
        if (baked_runs[i].hook != hook) continue;
        // An earlier hook may have destroyed a later component, so each is checked just before its
        // turn.
        if (engine::Behaviour* b = detail::Live(baked_runs[i].component)) RunPoolHook(*b, hook);
    }
}

// A name that matches none of the three hooks runs nothing.
void scObjectPoolNode::Run(std::string_view name) {
    for (PoolHook hook : {PoolHook::Awake, PoolHook::Start, PoolHook::OnDestroy}) {
        if (PoolHookName(hook) == name) Run(hook);
    }
}

}  // namespace Vesk
