/*
 * Hands out copies of templates and takes them back, with one list of parked nodes per template
 * path. A request goes through Create, which asks Recycle for a parked copy before it has
 * scPrefabs make a new one; DestroyPooled returns a copy to the list its node remembers. The lists
 * are static, while the holder and the queue of reused copies belong to the pool object, whose
 * Update empties that queue to run start hooks. Nodes and DictionaryIndex both store positions in
 * Dictionary, so its entries must not be removed or reordered.
 */
#include "runtime/scObjectPool.h"

#include <typeinfo>

#include "engine/GetOrInstantiate.h"
#include "engine/World.h"
#include "runtime/LiveRef.h"
#include "runtime/scPrefabs.h"

namespace Vesk {

std::vector<scObjectPool::Entry>& scObjectPool::Dictionary() {
    static std::vector<Entry> entries;
    return entries;
}

std::unordered_map<std::string, size_t>& scObjectPool::DictionaryIndex() {
    static std::unordered_map<std::string, size_t> index;
    return index;
}

namespace {
// The node of a copy, found by exact type (cheaper than a checked cast per component).
scObjectPoolNode* NodeOf(const engine::GameObject* o) {
    for (const auto& c : o->Components()) {
        engine::Component& component = *c;
        if (typeid(component) == typeid(scObjectPoolNode)) {
            return static_cast<scObjectPoolNode*>(&component);
        }
    }
    return nullptr;
}
}  // namespace

scObjectPool* scObjectPool::Instance() {
    return engine::GetOrInstantiate<scObjectPool>(
        {.name = "ObjectPool", .keepAcrossScenes = true, .made = [](scObjectPool& pool) {
             // Parked copies wait, inactive, under the pool's own object.
             engine::GameObject* holder =
                 engine::GameObject::Create("ObjectPool.Parked", &pool.gameObject());
             holder->SetActive(false);
             pool.parent_of_destroyd = engine::Ref<engine::GameObject>(holder);
         }});
}

// A new path takes the current size as its position, read before the push: with two entries
// present, the next path is stored as 2 and 2 is returned.
size_t scObjectPool::ListIndex(std::string_view templatePath) {
    auto& index = DictionaryIndex();
    std::string key(templatePath);
    auto it = index.find(key);
    if (it != index.end()) return it->second;
    index.emplace(key, Dictionary().size());
    Dictionary().push_back({key, {}});
    return Dictionary().size() - 1;
}

// The reference points into the Dictionary vector, so the first use of another template can move
// the list and leave the reference dangling. Fetch it again after such a call.
scObjectPool::NodeList& scObjectPool::GetList(std::string_view templatePath) {
    return Dictionary()[ListIndex(templatePath)].nodes;
}

engine::GameObject* scObjectPool::Create(engine::GameObject* parent, std::string_view templatePath,
                                         std::type_index type) {
    const size_t list = ListIndex(templatePath);
    scObjectPoolNode* reused = Recycle(list, templatePath, true);
    engine::GameObject* copy = reused ? reused->GetGameObject() : nullptr;
    if (!copy) {
        copy = scPrefabs::CreateChild(parent, templatePath);
        if (!copy) return nullptr;
        // Only a new copy needs its node set up. A reused one keeps its baked hooks and its list
        // position, and is queued for Update instead.
        auto* node = copy->AddComponent<scObjectPoolNode>();
        node->OriginalType = type;
        node->OriginalObject = std::string(templatePath);
        node->listIndex = list;
        node->Bake();
        node->IsAlive = true;
    } else {
        waitForStart.emplace_back(reused);
    }
    if (parent) copy->transform().SetParent(&parent->transform(), false);
    // A reused copy still has the transform of its last use, so new and reused copies alike are
    // reset here. This also replaces the template scale that CreateChild kept.
    copy->transform().SetLocalPosition({0, 0, 0});
    copy->transform().SetLocalRotation(engine::Quaternion::Identity());
    copy->transform().SetLocalScale(engine::Vector3::One());
    return copy;
}

engine::GameObject* scObjectPool::CreatedPooled(engine::GameObject* parent,
                                                std::string_view templatePath) {
    return Create(parent, templatePath, std::type_index(typeid(engine::GameObject)));
}

engine::GameObject* scObjectPool::TryRecycleFromPool(std::string_view templatePath,
                                                     bool RemoveFromPool) {
    // A plain find, unlike ListIndex, leaves no empty list behind for an unknown path. A copy
    // obtained this way is neither placed nor queued for its start hooks.
    auto it = DictionaryIndex().find(std::string(templatePath));
    if (it == DictionaryIndex().end()) return nullptr;
    scObjectPoolNode* node = Recycle(it->second, templatePath, RemoveFromPool);
    return node ? node->GetGameObject() : nullptr;
}

scObjectPoolNode* scObjectPool::Recycle(size_t listIndex, std::string_view templatePath,
                                        bool RemoveFromPool) {
    NodeList& list = Dictionary()[listIndex].nodes;
    if (list.empty()) return nullptr;
    // With a destroyed entry, A and B in the list, the first removing call takes A and the second
    // takes B, both stepping over the destroyed one. A third finds nothing live and clears the
    // list.
    for (auto entry = list.begin(); entry != list.end(); ++entry) {
        scObjectPoolNode* node = detail::Live(*entry);
        if (!node || node->OriginalObject != templatePath) continue;
        if (RemoveFromPool) {
            if (entry == list.begin()) {
                list.pop_front();
            } else {
                list.erase(entry);
            }
            node->IsAlive = true;
        }
        // This makes older handles fail: a caller that read 0 before this reuse now gets false
        // from IsAlive(o, 0), because the count is 1.
        node->RecycledCount += 1;
        node->GetGameObject()->SetActive(true);
        return node;
    }
    list.clear();  // only destroyed entries were left
    return nullptr;
}

// The copy joins its list only after its destroy hooks have run, so a hook that requests the same
// template cannot be given this very copy.
void scObjectPool::DestroyPooled(engine::GameObject* copy) {
    if (!copy) return;
    auto* node = NodeOf(copy);
    if (!node || !node->OriginalType) {
        engine::World::Get().Destroy(copy);
        return;
    }
    if (!node->IsAlive) return;  // already parked
    copy->SetActive(false);
    if (engine::GameObject* holder = detail::Live(parent_of_destroyd)) {
        copy->transform().SetParent(&holder->transform(), false);
    }
    engine::Ref<scObjectPoolNode> keep(node);
    node->Run(PoolHook::OnDestroy);
    if (!detail::Live(keep)) return;  // a hook destroyed it outright
    // A node that never got a position still holds SIZE_MAX, which lands here and is looked up by
    // path.
    if (node->listIndex >= Dictionary().size()) node->listIndex = ListIndex(node->OriginalObject);
    Dictionary()[node->listIndex].nodes.push_back(keep);
    node->IsAlive = false;
    if (node->WhenPoolDeath) {
        // The callback runs from a local copy because it may destroy the node that owns the
        // delegate. Clearing afterwards makes it serve one return only.
        Util::DelegateVoid0Param callback = node->WhenPoolDeath;
        callback();
        if (detail::Live(keep)) node->WhenPoolDeath.Clear();
    }
}

bool scObjectPool::IsAlive(const engine::GameObject* o) {
    if (!o) return false;
    auto* node = NodeOf(o);
    return node ? node->IsAlive : true;
}

bool scObjectPool::IsAlive(const engine::GameObject* o, int RecycleCount) {
    if (!o) return false;
    auto* node = NodeOf(o);
    if (!node) return RecycleCount == 0;
    return node->IsAlive && node->RecycledCount == RecycleCount;
}

void scObjectPool::TrimAll() {
    for (auto& e : Dictionary()) {
        std::erase_if(e.nodes, [](const engine::Ref<scObjectPoolNode>& n) { return !n; });
    }
}

// Only listed nodes are destroyed; copies taken off their lists stay in use. The emptied entries
// remain, which keeps every stored listIndex valid.
void scObjectPool::ClearAllPooledObjects() {
    for (auto& e : Dictionary()) {
        for (auto& n : e.nodes) {
            if (scObjectPoolNode* node = n.Get())
                engine::World::Get().Destroy(node->GetGameObject());
        }
        e.nodes.clear();
    }
}

std::string scObjectPool::TraceState() const {
    const engine::GameObject* holder = parent_of_destroyd.Get();
    std::string s = "ObjectPool State (Total Disabled Object : " +
                    std::to_string(holder ? holder->Children().size() : 0) + "\n";
    size_t total = 0;
    for (const auto& e : Dictionary()) {
        size_t slash = e.templatePath.rfind('/');
        std::string name =
            slash == std::string::npos ? e.templatePath : e.templatePath.substr(slash + 1);
        s += name + " : " + std::to_string(e.nodes.size()) + "\n";
        total += e.nodes.size();
    }
    s += "Total In Dictionary : " + std::to_string(total) + "\n";
    return s;
}

void scObjectPool::Update() {
    if (waitForStart.empty()) return;
    std::vector<engine::Ref<scObjectPoolNode>> batch;
    // Swapping first lets a start hook request pooled copies without changing the vector being
    // walked; those copies wait for the next Update.
    batch.swap(waitForStart);
    for (auto& ref : batch) {
        scObjectPoolNode* node = detail::Live(ref);
        // A copy may have been parked or destroyed since it was queued, and then its start hooks
        // are skipped.
        if (node && IsAlive(node->GetGameObject())) node->Run(PoolHook::Start);
    }
}

void scObjectPool::OnDestroy() {
    engine::SingleInstance<scObjectPool>::Withdraw(this);
}

}  // namespace Vesk
