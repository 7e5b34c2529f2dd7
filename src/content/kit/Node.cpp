/*
 * Makes the objects, groups, handlers and animators that screens are assembled from, and finds or
 * moves them afterwards. Child, Place and UseUILayer accept null, so a lookup can be nested in
 * another or passed straight on without a check in between.
 */
#include "content/kit/Node.h"

#include "engine/animation/AnimatorController.h"
#include "ui/UIPanel.h"
#include "ui/UIRoot.h"

namespace content::kit {

using engine::GameObject;

GameObject* Node(std::string_view name, GameObject* parent, float x, float y) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().SetLocalPosition({x, y, 0});
    return o;
}

ui::UIWidget* Group(std::string_view name, GameObject* parent, float x, float y, float w, float h) {
    auto* widget = Node(name, parent, x, y)->AddComponent<ui::UIWidget>();
    widget->SetSize(w, h);
    return widget;
}

Click Call(engine::Behaviour* target, std::string method) {
    // The handler keeps a Ref instead of the raw pointer because a click can come long after the
    // target was destroyed.
    engine::Ref<engine::Behaviour> ref(target);
    return [ref, method = std::move(method)] {
        if (auto* t = ref.Get()) t->HandleEvent(method);
    };
}

std::shared_ptr<engine::AnimationClip> Clip(std::string name, bool loop) {
    return std::make_shared<engine::AnimationClip>(std::move(name), loop);
}

engine::Animator* Animate(GameObject* object,
                          std::initializer_list<engine::AnimationClipPtr> clips) {
    auto controller = std::make_shared<engine::AnimatorController>();
    // Each state takes its clip's name, so that is the name to play it by.
    for (const auto& clip : clips) controller->AddState(clip->Name(), clip);
    auto* animator = object->AddComponent<engine::Animator>();
    animator->SetController(controller);
    animator->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
    return animator;
}

void UseUILayer(GameObject* root) {
    // Covers only what is in the tree now; parts added later need another call.
    if (root) root->SetLayerRecursively(ui::kUILayer);
}

GameObject* Child(GameObject* parent, std::string_view name) {
    engine::Transform* t = parent ? parent->transform().Find(name) : nullptr;
    return t ? &t->gameObject() : nullptr;
}

void Place(GameObject* object, float x, float y) {
    if (object) object->transform().SetLocalPosition({x, y, 0});
}

}  // namespace content::kit
