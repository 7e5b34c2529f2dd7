#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SingleInstance.h"
#include "engine/World.h"

namespace engine {

// How GetOrInstantiate makes a manager that is not there yet.
template <class T>
struct InstanceRecipe {
    // The object template (resource path) it is made from; without such a template, the name of
    // the bare object that is made instead.
    std::string_view name = {};
    // Whether a bare object with a T stands in when there is no template or the template holds
    // no T; when false, nothing is made and the answer is null.
    bool bareWhenMissing = true;
    // Logged as an error when the template is registered but holds no T (a broken template);
    // null says nothing. A missing template is quiet: tools and tests run without content.
    const char* brokenTemplateError = nullptr;
    // Kept across scene loads (the process-wide managers).
    bool keepAcrossScenes = false;
    // Runs once on the new instance, after it is published.
    std::function<void(T&)> made = nullptr;
};

// The published T, or one made now by the recipe and published: the one body of every
// "create on first access" Instance() of the game.
template <class T>
T* GetOrInstantiate(const InstanceRecipe<T>& recipe) {
    if (T* live = SingleInstance<T>::Get()) return live;
    World& world = World::Get();
    GameObject* object = World::HasTemplate(recipe.name) ? world.Instantiate(recipe.name) : nullptr;
    T* instance = object ? object->GetComponentInChildren<T>(true) : nullptr;
    if (object && !instance) {
        if (recipe.brokenTemplateError) LogError(recipe.brokenTemplateError);
        world.DestroyImmediate(object);
        object = nullptr;
    }
    if (!instance) {
        if (!recipe.bareWhenMissing) return nullptr;
        object = world.Build(recipe.name, [](GameObject& root) { root.AddComponent<T>(); });
        instance = object ? object->GetComponent<T>() : nullptr;
        if (!instance) return nullptr;
    }
    SingleInstance<T>::Publish(instance);
    if (recipe.keepAcrossScenes) world.DontDestroyOnLoad(*object);
    if (recipe.made) recipe.made(*instance);
    return instance;
}

}  // namespace engine
