/*
 * Chooses a child of a scroll view's content and moves the view to it. Recenter predicts where the
 * content would stop, finds the nearest child and passes it to CenterOn, which moves the view and
 * reports a changed child. Both lay out a pending grid first, and both give up when no scroll view
 * with a panel is found.
 */
#include "ui/UICenterOnChild.h"

#include <limits>

#include "ui/UIGrid.h"
#include "ui/UIPanel.h"
#include "ui/UIScrollView.h"

namespace ui {

using engine::Vector3;

void UICenterOnChild::SetOnCenter(const engine::Object* owner, OnCenterCallback callback) {
    owner_ = engine::Ref<engine::Object>(const_cast<engine::Object*>(owner));
    // The Ref reads null both for no owner and for a destroyed one; this flag tells them apart, so
    // only a destroyed owner silences the callback.
    hasOwner_ = owner != nullptr;
    callback_ = std::move(callback);
}

UIScrollView* UICenterOnChild::ScrollView() const {
    return gameObject().GetComponentInParent<UIScrollView>();
}

void UICenterOnChild::LayOutFirst() {
    // Centring a grid that has not laid out yet would aim at where its cells are not.
    if (auto* grid = GetComponent<UIGrid>(); grid && grid->NeedsReposition()) grid->Reposition();
}

void UICenterOnChild::Recenter() {
    LayOutFirst();
    UIScrollView* sv = ScrollView();
    UIPanel* panel = sv ? sv->Panel() : nullptr;
    if (!panel) return;
    Vector3 centre = panel->ClipCenterWorld();
    // Where the content would come to rest on its momentum: the child that would then be at
    // the centre is the one a fling aims at.
    Vector3 travel = sv->ProjectedTravel(sv->Velocity());
    const engine::Transform* parent = sv->transform().Parent();
    // Subtracting the transformed origin cancels the parent's translation, because travel is a
    // displacement and not a point.
    Vector3 travelWorld =
        parent ? parent->TransformPoint(travel) - parent->TransformPoint({0, 0, 0}) : travel;
    // With the centre at x 0 and a travel of -200, the child now at x 200 is picked.
    Vector3 picking = centre - travelWorld;
    auto movement = sv->GetMovement();
    engine::Transform* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    const engine::Transform& t = transform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        engine::Transform* c = t.GetChild(i);
        if (!c->gameObject().ActiveInHierarchy() || c->gameObject().IsDestroyPending()) continue;
        Vector3 d = c->Position() - picking;
        if (movement == UIScrollView::Movement::Horizontal) d.y = 0;
        if (movement == UIScrollView::Movement::Vertical) d.x = 0;
        d.z = 0;
        float distance = d.SqrMagnitude();
        if (distance < bestDistance) {
            bestDistance = distance;
            best = c;
        }
    }
    if (best) CenterOn(best);
}

void UICenterOnChild::CenterOn(engine::Transform* target, bool instant) {
    LayOutFirst();
    UIScrollView* sv = ScrollView();
    UIPanel* panel = sv ? sv->Panel() : nullptr;
    if (!panel || !target) return;
    engine::Transform& pt = sv->transform();
    Vector3 targetLocal = pt.InverseTransformPoint(target->Position());
    engine::Vector2 clipCentre = panel->ClipRect().Center();
    Vector3 s = pt.LocalScale();
    // Scale converts the offset to the parent space of LocalPosition: clip centre 0, target 300
    // and scale 0.5 give -150.
    Vector3 delta{(clipCentre.x - targetLocal.x) * s.x, (clipCentre.y - targetLocal.y) * s.y, 0};
    if (sv->GetMovement() == UIScrollView::Movement::Horizontal) delta.y = 0;
    if (sv->GetMovement() == UIScrollView::Movement::Vertical) delta.x = 0;
    if (instant) {
        sv->MoveRelative(delta);
    } else {
        sv->SpringTo(pt.LocalPosition() + delta, strength_);
    }
    engine::GameObject* go = &target->gameObject();
    if (centered_.Get() == go) return;
    // Stored before the callback, so a nested CenterOn on the same child returns above instead of
    // recursing.
    centered_ = go;
    if (callback_ && (!hasOwner_ || owner_.Get())) callback_(go);
}

}  // namespace ui
