/*
 * Builds and tears down the scene tree and passes its changes on to the World. Create and Attach
 * link the new item to its owner first and notify the World afterwards, so the World sees it in
 * place. SetActive separates an object's own flag from its effective state, and only a change of
 * the latter starts activation or deactivation.
 */
#include "engine/GameObject.h"

#include "engine/Behaviour.h"
#include "engine/World.h"

namespace engine {

GameObject::GameObject(std::string_view name) : name_(name) {
    auto t = std::make_unique<Transform>();
    // The Transform is linked by hand instead of through Attach, so OnComponentAdded is not called
    // for it. It is the first entry in components_.
    t->gameObject_ = this;
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Children go first, then this object's components, so nothing outlives its owner.
    while (!children_.empty()) children_.pop_back();
    while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string_view name, GameObject* parent) {
    std::unique_ptr<GameObject> object(new GameObject(name));
    GameObject* raw = object.get();
    World& world = World::Get();
    if (parent) {
        raw->parent_ = parent;
        // A child made under an inactive parent starts out inactive in the hierarchy, although its
        // own flag is true.
        raw->activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(std::move(object));
    } else {
        world.AdoptRoot(std::move(object));
    }
    world.OnObjectCreated(*raw);
    return raw;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.gameObject_ = this;
    components_.push_back(std::move(component));
    World::Get().OnComponentAdded(*this, c);
}

void GameObject::SetLayerRecursively(int layer) {
    layer_ = layer;
    for (auto& child : children_) child->SetLayerRecursively(layer);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    bool was = activeInHierarchy_;
    World& world = World::Get();
    world.RefreshActive(*this, parentActive);
    // Under an inactive parent the own flag changes but the effective state does not, so there is
    // nothing to activate or deactivate.
    if (was == activeInHierarchy_) return;
    if (activeInHierarchy_) {
        world.ActivateTree(*this);
    } else {
        world.DeactivateTree(*this);
    }
}

bool GameObject::SendEvent(std::string_view name) {
    // A handler may destroy this object or its components: re-check after each call.
    Ref<GameObject> self(this);
    bool handled = false;
    // Indexing with a fresh size check tolerates handlers that add components, which could
    // invalidate iterators. self is tested first, before components_ is touched.
    for (size_t i = 0; self && i < components_.size(); ++i) {
        Component* c = components_[i].get();
        // The |= still makes the call after an earlier behaviour has handled the event.
        if (c->IsBehaviour() && !c->destroyPending_) handled |= static_cast<Behaviour*>(c)->HandleEvent(name);
    }
    return handled;
}

GameObject* GameObject::FindByPath(std::string_view path) const {
    const GameObject* current = this;
    // For "a/b" the first pass finds child "a" and leaves "b" for the second. Among children of
    // equal name the first wins, a missing part ends in null, and an empty path returns this
    // object.
    while (!path.empty() && current) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& child : current->children_) {
            if (child->name_ == part) {
                next = child.get();
                break;
            }
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(current);
}

}  // namespace engine
