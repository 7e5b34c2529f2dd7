/*
 * Carries out the scene-side helpers: starting owner-bound tasks, moving transforms along one
 * axis, switching and destroying objects, restarting tweens and sprite animations, and describing
 * objects and vectors as text. Most scene helpers check for null first and then do nothing or
 * return a neutral result, so calls can be chained without a test at each step. Tasks go to the
 * scCoroutine instance, destruction goes to the world, and subtree searches go through Util.
 */
#include "runtime/VExtentionMethods.h"

#include "engine/Camera.h"
#include "engine/World.h"
#include "ui/UISpriteAnimation.h"
#include "ui/UITweener.h"

namespace Vesk::VExtentionMethods {

CoroutineClassPtr VPlayDangled(Routine body, engine::GameObject* owner, WhenDangledNotAcitve how) {
    return scCoroutine::Instance()->Begin_Dangled(owner, std::move(body), how, 0);
}
CoroutineClassPtr VPlayDangled(Routine body, engine::Component* owner, WhenDangledNotAcitve how) {
    return scCoroutine::Instance()->Begin_Dangled(owner, std::move(body), how, 0);
}

namespace {
// Reads the position, replaces one coordinate and writes the whole vector back, because the setter
// takes a full position. Axis 0 is x, 1 is y and other values mean z. The transform is returned
// for chaining, null included.
engine::Transform* ChangeLocal(engine::Transform* t, int axis, float v) {
    if (!t) return t;
    engine::Vector3 p = t->LocalPosition();
    (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = v;
    t->SetLocalPosition(p);
    return t;
}
engine::Transform* ChangeWorld(engine::Transform* t, int axis, float v) {
    if (!t) return t;
    engine::Vector3 p = t->Position();
    (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = v;
    t->SetPosition(p);
    return t;
}
}  // namespace

engine::Transform* VChangeLocalPositionX(engine::Transform* t, float v) {
    return ChangeLocal(t, 0, v);
}
engine::Transform* VChangeLocalPositionY(engine::Transform* t, float v) {
    return ChangeLocal(t, 1, v);
}
engine::Transform* VChangeLocalPositionZ(engine::Transform* t, float v) {
    return ChangeLocal(t, 2, v);
}
engine::Transform* VChangePositionX(engine::Transform* t, float v) {
    return ChangeWorld(t, 0, v);
}
engine::Transform* VChangePositionY(engine::Transform* t, float v) {
    return ChangeWorld(t, 1, v);
}
engine::Transform* VChangePositionZ(engine::Transform* t, float v) {
    return ChangeWorld(t, 2, v);
}

// Gives the offset vector from the first to the second, not a length: from (1, 0, 0) to (4, 0, 0)
// is (3, 0, 0). Outside world space it subtracts local positions, which are comparable when both
// transforms have the same parent.
engine::Vector3 DistanceTo(engine::Transform* from, engine::Transform* to, Space space) {
    if (!from || !to) return {};
    return space == Space::World ? to->Position() - from->Position()
                                 : to->LocalPosition() - from->LocalPosition();
}
engine::Vector3 DistanceTo(engine::Transform* from, engine::Vector3 to, Space space) {
    if (!from) return {};
    return to - (space == Space::World ? from->Position() : from->LocalPosition());
}

bool IsGameObjectActiveSelf(const engine::GameObject* o) {
    return o && o->ActiveSelf();
}
bool IsGameObjectActiveInHierarchy(const engine::GameObject* o) {
    return o && o->ActiveInHierarchy();
}
bool IsGameObjectActiveBoth(const engine::GameObject* o) {
    return o && o->ActiveSelf() && o->ActiveInHierarchy();
}

void SetActive(engine::Component* c, bool b) {
    if (c) c->GetGameObject()->SetActive(b);
}
void DestroyGameObject(engine::GameObject* o) {
    if (o) engine::World::Get().Destroy(o);
}
void DestroyGameObject(engine::Component* c) {
    if (c) engine::World::Get().Destroy(c->GetGameObject());
}

// Skipping the call when the flag already matches avoids a needless switch. The object comes back
// either way, so a null passes through a chain.
engine::GameObject* SetActiveSmart(engine::GameObject* o, bool b) {
    if (o && o->ActiveSelf() != b) o->SetActive(b);
    return o;
}

// Lists direct children in index order; grandchildren are not visited.
std::vector<engine::Transform*> GetTotalChildren(engine::Transform* t) {
    std::vector<engine::Transform*> out;
    if (!t) return out;
    for (int i = 0; i < t->ChildCount(); ++i) out.push_back(t->GetChild(i));
    return out;
}

void ReplayTween(ui::UITweener* tween) {
    if (!tween) return;
    tween->ResetToBeginning();
    tween->PlayForward();
}

void ResetUISpriteAnimation(engine::GameObject* o) {
    // Each animation is rewound before it is enabled and played, so playback starts from the
    // beginning.
    for (auto* a : Util::FindAllInHierarchyRecuvely<ui::UISpriteAnimation>(o)) {
        a->ResetToBeginning();
        a->SetEnabled(true);
        a->Play();
    }
}

// With b false the tweens are left rewound and disabled. The returned list lets the caller act on
// the same tweens without searching again.
std::vector<ui::UITweener*> ResetAllTweensAndPlay(engine::GameObject* o, bool b) {
    auto tweens = Util::FindAllInHierarchyRecuvely<ui::UITweener>(o);
    for (auto* t : tweens) {
        t->ResetToBeginning();
        t->SetEnabled(b);
    }
    return tweens;
}

// A button under a panel under a camera object gives "Cam.Panel.Button.", with the closing dot
// kept. A null object gives "null" with no dot.
std::string GetHierarchyName(engine::GameObject* o) {
    if (!o) return "null";
    std::vector<engine::GameObject*> chain;
    for (engine::GameObject* p = o; p; p = p->Parent()) {
        // The object is added before the camera test, so the camera's own name is part of the
        // result. The chain runs from child to ancestor and is therefore read backwards below.
        chain.push_back(p);
        if (p->GetComponent<engine::Camera>()) break;
    }
    std::string s;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) s += (*it)->Name() + ".";
    return s;
}

// Uses the engine's approximate comparison, so tiny rounding remainders count as zero. The vector
// forms apply it to each component, not to the length.
bool IsZero(float v) {
    return engine::Mathf::Approximately(v, 0);
}
bool IsZero(engine::Vector2 v) {
    return IsZero(v.x) && IsZero(v.y);
}
bool IsZero(engine::Vector3 v) {
    return IsZero(v.x) && IsZero(v.y) && IsZero(v.z);
}

bool IsSameDay(engine::SystemTime d1, engine::SystemTime d2) {
    return Util::IsDaySame(d1, d2);
}

std::string ToStringComplicated(engine::Vector2 v) {
    std::string s(1, '(');
    s += Vesk::detail::FloatText(v.x);
    s += ", ";
    s += Vesk::detail::FloatText(v.y);
    s += ')';
    return s;
}
std::string ToStringComplicated(engine::Vector3 v) {
    std::string s(1, '(');
    s += Vesk::detail::FloatText(v.x);
    s += ", ";
    s += Vesk::detail::FloatText(v.y);
    s += ", ";
    s += Vesk::detail::FloatText(v.z);
    s += ')';
    return s;
}

}  // namespace Vesk::VExtentionMethods
