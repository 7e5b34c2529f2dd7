#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Transform.h"

namespace engine {

// A named node of a scene: active flag, layer, its Transform and components, its children.
// A parent owns its children; the World owns root objects.
class GameObject final : public Object {
public:
    // Makes an object under parent (or as a root of the current scene). The returned pointer is
    // valid for this frame; keep a Ref<GameObject> to hold on to it longer.
    static GameObject* Create(std::string_view name, GameObject* parent = nullptr);
    ~GameObject() override;

    const std::string& Name() const override { return name_; }
    void SetName(std::string_view name) override { name_ = name; }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string_view tag) { tag_ = tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    // Sets the layer on this object and every descendant.
    void SetLayerRecursively(int layer);

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() { return *transform_; }
    const Transform& transform() const { return *transform_; }
    GameObject* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return children_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) out.push_back(t);
        }
        return out;
    }
    // Depth first, this object first; inactive objects are skipped unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto t = GetComponent<T>()) return t;
        for (const auto& child : children_) {
            if (auto t = child->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_) {
            if (auto t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Calls HandleEvent(name) on every behaviour of this object; true when one handled it.
    bool SendEvent(std::string_view name);

    // Descendant by path "a/b/c" of direct-child names.
    GameObject* FindByPath(std::string_view path) const;

    bool IsDestroyPending() const { return destroyPending_; }

    // Marks a subtree whose behaviours step while the world is held (World::SetTickFrames(0)):
    // the controls of a paused replay, and the UI camera that hands them their clicks.
    void SetRunsWhileHeld(bool runs) { runsWhileHeld_ = runs; }
    // This object or one of its parents is marked.
    bool RunsWhileHeld() const {
        for (const GameObject* o = this; o; o = o->parent_) {
            if (o->runsWhileHeld_) return true;
        }
        return false;
    }

private:
    friend class World;
    friend class Transform;
    explicit GameObject(std::string_view name);
    void Attach(std::unique_ptr<Component> component);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (const auto& child : children_) child->CollectInChildren<T>(out, includeInactive);
    }

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    bool keepOnLoad_ = false;
    bool runsWhileHeld_ = false;
    GameObject* parent_ = nullptr;  // non-owning back link
    Transform* transform_ = nullptr;  // also in components_
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

}  // namespace engine
