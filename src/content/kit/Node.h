#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "ui/UIWidget.h"

// The plain pieces every screen starts from: positioned objects, fading groups, click handlers,
// screen animators and the UI layer.
namespace content::kit {

// A click handler: a bound name on a behaviour (UIManager's "ReTry") or any function.
using Click = std::function<void()>;

// An object at (x, y) under parent (a root object when parent is null).
engine::GameObject* Node(std::string_view name, engine::GameObject* parent, float x = 0,
                         float y = 0);
// A touch-free rectangle whose alpha fades its whole subtree.
ui::UIWidget* Group(std::string_view name, engine::GameObject* parent, float x, float y, float w,
                    float h);
// Runs the handler called method on target at click time (nothing if target is gone).
Click Call(engine::Behaviour* target, std::string method);

// A new animation clip (the screens build theirs in code).
std::shared_ptr<engine::AnimationClip> Clip(std::string name, bool loop = false);
// An animator on object playing clips as states (the first is the default), in real time so
// screens animate while a run is paused.
engine::Animator* Animate(engine::GameObject* object,
                          std::initializer_list<engine::AnimationClipPtr> clips);

// Puts a whole tree on the UI layer (the UI camera draws only that layer).
void UseUILayer(engine::GameObject* root);

// The child called name directly under parent (null if none or parent is null).
engine::GameObject* Child(engine::GameObject* parent, std::string_view name);
// Moves object to (x, y) (nothing if it is null).
void Place(engine::GameObject* object, float x, float y);

}  // namespace content::kit
