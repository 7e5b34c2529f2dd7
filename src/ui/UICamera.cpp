/*
 * Finds the widget under a screen point by walking the object tree, and runs a small state machine
 * that turns each finger's touches into receiver calls. A touch that begins stores a press with
 * its target. Movement may turn that press into a drag with its own target, and the end of the
 * touch removes it, then sends the closing calls. The list of presses is the state shared between
 * those steps, so a touch whose beginning was not recorded is ignored afterwards. Handlers run in
 * the middle of these steps and may change objects or presses, hence the handles and repeated
 * lookups.
 */
#include "ui/UICamera.h"

#include <algorithm>
#include <tuple>

#include "engine/World.h"
#include "ui/UIPanel.h"
#include "ui/UIScrollView.h"
#include "ui/UIWidget.h"

namespace ui {

using engine::GameObject;
using engine::Ref;
using engine::Vector2;
using engine::Vector3;

// Returns a snapshot of handles, so a handler may destroy a later receiver and the caller's null
// test skips it. A null or inactive object gives an empty list.
std::vector<Ref<UIEventReceiver>> InteractableReceivers(const GameObject* object) {
    std::vector<Ref<UIEventReceiver>> out;
    if (!object || !object->ActiveInHierarchy()) return out;
    for (const auto& c : object->Components()) {
        if (auto* r = dynamic_cast<UIEventReceiver*>(c.get()); r && r->IsInteractable())
            out.emplace_back(r);
    }
    return out;
}

// Lets a press on a plain child, such as a label, reach the control above it.
GameObject* FindPressTarget(GameObject* hit) {
    for (GameObject* o = hit; o; o = o->Parent()) {
        if (!InteractableReceivers(o).empty()) return o;
    }
    return nullptr;
}

namespace {

// Starts at the object itself, so a pressed control that wants drags keeps its own; null when
// nobody up the chain does.
GameObject* FindDragTarget(GameObject* from) {
    for (GameObject* o = from; o; o = o->Parent()) {
        for (const auto& r : InteractableReceivers(o)) {
            if (r->WantsDrag()) return o;
        }
    }
    return nullptr;
}

// Shared by one whole walk; bestKey means nothing until best is set.
struct RayState {
    Vector3 world;
    GameObject* best = nullptr;
    std::tuple<int, int, size_t> bestKey{};
    size_t order = 0;
};

// Panel, alpha and inScroll are passed by value, so what one branch sets reaches its descendants
// but not its siblings.
void RaycastWalk(GameObject& object, const UIPanel* panel, float alpha, bool inScroll,
                 RayState& s) {
    if (!object.ActiveInHierarchy() || object.IsDestroyPending()) return;
    UIWidget* widget = nullptr;
    bool hasReceiver = false;
    for (const auto& c : object.Components()) {
        if (c.get() == &object.transform()) continue;  // every object has one; no casts for it
        engine::Component* raw = c.get();
        if (auto* p = dynamic_cast<UIPanel*>(raw)) {
            // A disabled panel is passed over: the outer panel and its alpha stay in force.
            if (p->Enabled()) {
                panel = p;
                alpha *= p->Alpha();
            }
        } else if (auto* w = dynamic_cast<UIWidget*>(raw)) {
            if (!widget) widget = w;
        } else if (auto* r = dynamic_cast<UIEventReceiver*>(raw)) {
            if (dynamic_cast<UIScrollView*>(r)) inScroll = true;
            if (r->IsInteractable()) hasReceiver = true;
        }
    }
    if (widget) alpha *= widget->Alpha();
    // Alpha multiplies down the tree, so a panel at 0.5 holding a widget at 0.5 gives 0.25. Once
    // it is practically zero the whole subtree is skipped.
    if (alpha <= 0.001f) return;
    if (widget && widget->Enabled() && panel &&
        (widget->RaycastTarget() || hasReceiver || inScroll)) {
        // Tuples compare left to right: panel 1, widget 0 beats panel 0, widget 9. The running
        // number settles equal depths in favour of the widget visited later.
        size_t order = s.order++;
        std::tuple<int, int, size_t> key{panel->Depth(), widget->Depth(), order};
        if ((!s.best || key > s.bestKey) && widget->ContainsWorldPoint(s.world) &&
            panel->IsInsideClip(s.world)) {
            s.best = &object;
            s.bestKey = key;
        }
    }
    // Children are tried even if this object was missed, since they may extend beyond its bounds.
    for (const auto& child : object.Children()) RaycastWalk(*child, panel, alpha, inScroll, s);
}

}  // namespace

engine::Camera* UICamera::GetCamera() const {
    return GetComponent<engine::Camera>();
}

UICamera* UICamera::Main() {
    for (UICamera* c : engine::World::Get().FindObjectsOfType<UICamera>()) {
        if (c->IsActiveAndEnabled() && c->GetCamera()) return c;
    }
    return nullptr;
}

engine::Camera* UICamera::MainCamera() {
    UICamera* c = Main();
    return c ? c->GetCamera() : nullptr;
}

Vector3 UICamera::ScreenToWorld(Vector2 screen) const {
    engine::Camera* cam = GetCamera();
    if (!cam) return {screen.x, screen.y, 0};
    Vector3 w = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    // Flattened so that pointer positions all lie in the plane z = 0.
    w.z = 0;
    return w;
}

Vector2 UICamera::WorldToScreen(Vector3 world) const {
    engine::Camera* cam = GetCamera();
    return cam ? cam->WorldToScreenPoint(world) : Vector2{world.x, world.y};
}

GameObject* UICamera::Raycast(Vector2 screen) const {
    RayState s;
    s.world = ScreenToWorld(screen);
    // The walk starts without a panel, so a widget with no enabled panel on its object or above
    // cannot be hit.
    for (const auto& root : engine::World::Get().Roots())
        RaycastWalk(*root, nullptr, 1.0f, false, s);
    return s.best;
}

std::optional<Vector2> UICamera::ScreenCenterOfObject(const GameObject& o) {
    UICamera* cam = Main();
    if (!cam || !o.ActiveInHierarchy()) return std::nullopt;
    Vector3 mn, mx;
    bool any = false;
    for (UIWidget* w : o.GetComponentsInChildren<UIWidget>()) {
        if (!w->IsVisible()) continue;
        // Scrolled out of its clipped panel is not visible either.
        if (UIPanel* panel = w->Panel(); panel && !panel->IsInsideClip(w->WorldCenter())) continue;
        // Grows one box around all corners and uses its middle: widgets spanning x -100 to 100 and
        // 100 to 300 give 100. The first corner seeds the box, otherwise the origin would be drawn
        // into it.
        for (const Vector3& c : w->WorldCorners()) {
            if (!any) {
                mn = mx = c;
                any = true;
            }
            mn = {std::min(mn.x, c.x), std::min(mn.y, c.y), 0};
            mx = {std::max(mx.x, c.x), std::max(mx.y, c.y), 0};
        }
    }
    if (!any) return std::nullopt;
    return cam->WorldToScreen((mn + mx) * 0.5f);
}

std::optional<Vector2> UICamera::ScreenCenterOf(std::string_view name) {
    if (!Main()) return std::nullopt;
    std::optional<Vector2> found;
    std::function<bool(GameObject&)> walk = [&](GameObject& o) -> bool {
        if (!o.ActiveInHierarchy()) return false;
        // A match that shows nothing does not end the search; its children and the remaining
        // objects are still tried.
        if (o.Name() == name && (found = ScreenCenterOfObject(o))) return true;
        for (const auto& child : o.Children()) {
            if (walk(*child)) return true;
        }
        return false;
    };
    for (const auto& root : engine::World::Get().Roots()) {
        if (walk(*root)) break;
    }
    return found;
}

GameObject* UICamera::PressedObject(int finger) const {
    for (const Press& p : presses_) {
        if (p.finger == finger) return p.pressed ? p.target.Get() : nullptr;
    }
    return nullptr;
}

bool UICamera::IsDragging(int finger) const {
    for (const Press& p : presses_) {
        if (p.finger == finger) return p.dragging;
    }
    return false;
}

void UICamera::OnDisable() {
    // Let pressed widgets return to their normal look; no click comes of it.
    std::vector<Press> presses = std::move(presses_);
    presses_.clear();
    for (Press& p : presses) {
        if (!p.pressed) continue;
        UIPointer ptr = MakePointer(p, p.last);
        for (auto& r : InteractableReceivers(p.target.Get())) {
            if (r) r->OnPress(false, ptr);
        }
    }
}

void UICamera::Update() {
    if (Main() != this) return;  // one camera dispatches, so no press is handled twice
    for (int i = 0; i < engine::Input::TouchCount(); ++i) ProcessTouch(engine::Input::GetTouch(i));
}

void UICamera::ProcessTouch(const engine::Touch& touch) {
    switch (touch.phase) {
        case engine::TouchPhase::Began:
            Began(touch.fingerId, touch.position);
            break;
        case engine::TouchPhase::Moved:
            Moved(touch.fingerId, touch.position);
            break;
        case engine::TouchPhase::Stationary:
            break;
        case engine::TouchPhase::Ended:
            Ended(touch.fingerId, touch.position, false);
            break;
        case engine::TouchPhase::Canceled:
            Ended(touch.fingerId, touch.position, true);
            break;
    }
}

UICamera::Press* UICamera::FindPress(int finger) {
    for (Press& p : presses_) {
        if (p.finger == finger) return &p;
    }
    return nullptr;
}

UIPointer UICamera::MakePointer(const Press& press, Vector2 position) const {
    UIPointer ptr;
    ptr.finger = press.finger;
    ptr.position = position;
    // Measured from the last stored position, so callers must update that only afterwards: from
    // (100, 200) to (110, 195) gives (10, -5).
    ptr.delta = position - press.last;
    ptr.pressPosition = press.start;
    ptr.world = ScreenToWorld(position);
    ptr.lastWorld = ScreenToWorld(press.last);
    return ptr;
}

void UICamera::Began(int finger, Vector2 position) {
    // A finger holds at most one press, so a leftover one is cancelled first.
    if (Press* old = FindPress(finger)) Ended(finger, old->last, true);
    // No press is stored under the lock, so this touch stays dead even if the lock is lifted
    // before the finger is.
    if (LockClickEvent) return;
    Press press;
    press.finger = finger;
    press.start = press.last = position;
    press.target = FindPressTarget(Raycast(position));
    // Stored before the handlers run, so they already see it through PressedObject.
    presses_.push_back(press);
    if (!press.target) return;
    presses_.back().pressed = true;
    UIPointer ptr = MakePointer(press, position);
    for (auto& r : InteractableReceivers(press.target.Get())) {
        if (r) r->OnPress(true, ptr);
    }
}

void UICamera::Moved(int finger, Vector2 position) {
    Press* p = FindPress(finger);
    if (!p) return;
    // Measured from the start, so slow movement adds up. At a threshold of 12, a move of (9, 8),
    // about 12.04, starts a drag; exactly 12 does not.
    if (!p->dragging && (position - p->start).Magnitude() > dragThreshold_) {
        p->dragging = true;
        GameObject* target = p->target.Get();
        GameObject* drag = FindDragTarget(target);
        if (target && drag != target && p->pressed) {
            // The press turned into a drag of something else: the widget lets go, unclicked.
            p->pressed = false;
            UIPointer ptr = MakePointer(*p, position);
            for (auto& r : InteractableReceivers(target)) {
                if (r) r->OnPress(false, ptr);
            }
        }
        p->dragTarget = drag;
        if (drag) {
            UIPointer ptr = MakePointer(*p, position);
            for (auto& r : InteractableReceivers(drag)) {
                if (r && r->WantsDrag()) r->OnDragStart(ptr);
            }
        }
    }
    if (p->dragging) {
        if (GameObject* drag = p->dragTarget.Get()) {
            UIPointer ptr = MakePointer(*p, position);
            for (auto& r : InteractableReceivers(drag)) {
                if (r && r->WantsDrag()) r->OnDrag(ptr);
            }
        }
    }
    // Updated after the handlers, which need the old value for their delta. The press is looked up
    // again because a handler may have ended it.
    if (Press* again = FindPress(finger)) again->last = position;
}

void UICamera::Ended(int finger, Vector2 position, bool canceled) {
    auto it = std::find_if(presses_.begin(), presses_.end(),
                           [&](const Press& p) { return p.finger == finger; });
    if (it == presses_.end()) return;
    // A release can arrive away from the last known position. Passing it through Moved first makes
    // a jump of 50 pixels a drag instead of a click.
    if (!canceled && !it->dragging && position != it->last) Moved(finger, position);
    it = std::find_if(presses_.begin(), presses_.end(),
                      [&](const Press& p) { return p.finger == finger; });
    if (it == presses_.end()) return;
    // Copied and removed before the closing calls, so a handler cannot end the same press twice.
    Press p = *it;
    presses_.erase(it);
    UIPointer ptr = MakePointer(p, position);
    if (p.dragging) {
        if (GameObject* drag = p.dragTarget.Get()) {
            for (auto& r : InteractableReceivers(drag)) {
                if (r && r->WantsDrag()) r->OnDragEnd(ptr);
            }
        }
    }
    GameObject* target = p.target.Get();
    // Not pressed means the target was already released when the drag went elsewhere.
    if (!target || !p.pressed) return;
    auto receivers = InteractableReceivers(target);
    for (auto& r : receivers) {
        if (r) r->OnPress(false, ptr);
    }
    // A click needs the release over the same object and no lock taken meanwhile.
    if (canceled || p.dragging || LockClickEvent) return;
    // Compares the resolved targets, not the widgets hit, so pressing a button's label and
    // releasing on its background still clicks.
    if (FindPressTarget(Raycast(position)) != target) return;
    // Collected afresh, so a receiver that the release handlers made non-interactable gets no
    // click.
    for (auto& r : InteractableReceivers(target)) {
        if (r) r->OnClick(ptr);
    }
}

}  // namespace ui
