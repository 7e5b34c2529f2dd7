/*
 * Measures the rectangle around the widgets under an object by moving four marker objects to its
 * corners. Calculate hangs the markers on one widget after another, widens them in that widget's
 * local space, and finally hangs them on the measured object. The measuring functions then read
 * the marker transforms, so their local results depend on the markers' current parent, while the
 * world results do not. After Dispose the markers are gone and the measures fall back to zero,
 * false or a default vector.
 */
#include "runtime/WidgetBounds.h"

#include <cfloat>
#include <cstdio>

#include "engine/World.h"
#include "ui/UIWidget.h"

namespace Vesk {

namespace {
// The order must match the slots arrays in the constructor and in Calculate, because index i pairs
// a name with a marker.
constexpr const char* kCorners[4] = {"BoundLeftTop", "BoundLeftBottom", "BoundRightTop",
                                     "BoundRightBottom"};

engine::Transform* T(const engine::Ref<engine::GameObject>& r) {
    return r ? &r->transform() : nullptr;
}
}  // namespace

WidgetBounds::WidgetBounds() {
    engine::Ref<engine::GameObject>* slots[4] = {&left_top, &left_bottom, &right_top,
                                                 &right_bottom};
    for (int i = 0; i < 4; ++i) {
        *slots[i] = engine::Ref<engine::GameObject>(
            engine::GameObject::Create(std::string("(temp) ") + kCorners[i]));
    }
    Clear();
}

// The extremes are inverted, left at +FLT_MAX and right at -FLT_MAX, so the first real coordinate
// wins every min or max in Calculate. Zeros would wrongly pull the origin into the rectangle.
void WidgetBounds::Clear() {
    auto set = [](engine::Ref<engine::GameObject>& r, float x, float y) {
        if (!r) return;
        r->transform().SetParent(nullptr, false);
        r->transform().SetLocalPosition({x, y, 0});
    };
    set(left_top, FLT_MAX, -FLT_MAX);
    set(right_top, -FLT_MAX, -FLT_MAX);
    set(left_bottom, FLT_MAX, FLT_MAX);
    set(right_bottom, -FLT_MAX, FLT_MAX);
}

void WidgetBounds::Calculate(engine::GameObject* object, bool EnabledOnly) {
    Clear();
    // Clear has already run, so a null object leaves an empty rectangle and not the previous
    // result.
    if (!object) return;
    engine::Ref<engine::GameObject>* slots[4] = {&left_top, &left_bottom, &right_top,
                                                 &right_bottom};
    for (int i = 0; i < 4; ++i) {
        if (*slots[i]) (*slots[i])->SetName("(" + object->Name() + ") " + kCorners[i]);
    }
    auto widgets = Util::GetComponentsInChildrenRecusively<ui::UIWidget>(object, !EnabledOnly);
    for (ui::UIWidget* w : widgets) {
        engine::Transform& wt = w->transform();
        // The corners found so far must be expressed in this widget's space before they are
        // compared with its edges. This relies on reparenting with true, which has to leave the
        // markers where they are in the world.
        for (auto* s : slots) {
            if (*s) (*s)->transform().SetParent(&wt, true);
        }
        engine::Vector3 scale = wt.LocalScale();
        float width = w->Width() * scale.x, height = w->Height() * scale.y;
        engine::Vector2 f = ui::PivotFraction(w->GetPivot());
        // The rectangle's centre relative to the pivot. With a width of 100, a pivot fraction of 0
        // gives cx = 50 and edges 0 and 100; a fraction of 0.5 gives cx = 0 and edges -50 and 50.
        float cx = (0.5f - f.x) * width, cy = (0.5f - f.y) * height;
        // Half sizes are cut to whole units, so a width of 101 gives 50 on each side.
        float hw = float(int(width / 2)), hh = float(int(height / 2));
        float l = cx - hw, r = cx + hw, t = cy + hh, b = cy - hh;
        auto widen = [](engine::Ref<engine::GameObject>& m, float x, float y, bool minX,
                        bool maxY) {
            if (!m) return;
            engine::Vector3 p = m->transform().LocalPosition();
            p.x = minX ? std::min(p.x, x) : std::max(p.x, x);
            p.y = maxY ? std::max(p.y, y) : std::min(p.y, y);
            m->transform().SetLocalPosition(p);
        };
        widen(left_top, l, t, true, true);
        widen(left_bottom, l, b, true, false);
        widen(right_top, r, t, false, true);
        widen(right_bottom, r, b, false, false);
    }
    // Leaves the markers under the measured object, so widthLocal and heightLocal answer in that
    // object's units.
    for (auto* s : slots) {
        if (*s) (*s)->transform().SetParent(&object->transform(), true);
    }
}

// A null component detaches the markers. A new parent also changes the space in which the local
// measures are read.
void WidgetBounds::SetParent(engine::Component* component) {
    engine::Transform* parent = component ? &component->transform() : nullptr;
    for (auto* s : {&left_top, &left_bottom, &right_top, &right_bottom}) {
        if (*s) (*s)->transform().SetParent(parent, true);
    }
}

// Returns 0 when a marker is missing, but a negative value straight after Clear, when right is
// still less than left.
float WidgetBounds::widthLocal() const {
    return right_top && left_top
               ? right_top->transform().LocalPosition().x - left_top->transform().LocalPosition().x
               : 0;
}

float WidgetBounds::heightLocal() const {
    return left_top && left_bottom ? left_top->transform().LocalPosition().y -
                                         left_bottom->transform().LocalPosition().y
                                   : 0;
}

// The defaulted destructor does not call this, so the owner has to. Only the constructor creates
// markers, so a later Calculate on the same instance finds none to move.
void WidgetBounds::Dispose() {
    for (auto* s : {&left_top, &left_bottom, &right_top, &right_bottom}) {
        if (*s) engine::World::Get().Destroy(s->Get());
        s->Reset();
    }
}

// The distance between two opposite corners: a 30 by 40 rectangle gives 50. Any difference in z
// counts too.
float Util::WidgetBounds::digonatic_width(Space space) const {
    engine::Transform *a = T(left_top), *b = T(right_bottom);
    if (!a || !b) return 0;
    return space == Space::World
               ? engine::Vector3::Distance(a->Position(), b->Position())
               : engine::Vector3::Distance(a->LocalPosition(), b->LocalPosition());
}

engine::Vector3 Util::WidgetBounds::CenterPosGlobal() const {
    engine::Transform *a = T(left_top), *b = T(right_bottom);
    if (!a || !b) return {};
    return (a->Position() + b->Position()) * 0.5f;
}

// World positions let rectangles under different parents be compared. Two ranges overlap when each
// starts before the other ends; y grows upwards, so bottom is tested against top. Touching edges
// count: x ranges 0 to 10 and 10 to 20 cross. Only two corners are read, so the sides are taken to
// be parallel to the world axes.
bool Util::WidgetBounds::IsAABBCross(const Util::WidgetBounds& other) const {
    engine::Transform *a0 = T(left_top), *a1 = T(right_bottom), *b0 = T(other.left_top),
                      *b1 = T(other.right_bottom);
    if (!a0 || !a1 || !b0 || !b1) return false;
    engine::Vector3 lt = a0->Position(), rb = a1->Position(), olt = b0->Position(),
                    orb = b1->Position();
    return lt.x <= orb.x && olt.x <= rb.x && rb.y <= olt.y && orb.y <= lt.y;
}

std::string Util::WidgetBounds::ToString() const {
    engine::Vector3 lt = left_top ? left_top->transform().LocalPosition() : engine::Vector3{};
    engine::Vector3 rb =
        right_bottom ? right_bottom->transform().LocalPosition() : engine::Vector3{};
    char buf[128];
    // The size limit matters for an empty rectangle: its extremes have 39 digits before the point,
    // and the text is cut to 127 characters.
    std::snprintf(buf, sizeof buf, "l:%.2f, t:%.2f, r:%.2f, b:%.2f", lt.x, lt.y, rb.x, rb.y);
    return buf;
}

}  // namespace Vesk
