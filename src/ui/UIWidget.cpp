/*
 * Derives a widget's rectangle from its size and pivot, and copies widget meshes into a draw list
 * in target pixels. The corner, centre, hit-test and bounds queries go back to LocalRect, which is
 * worked out on every call, so no cached rectangle can go stale. Changes of size or pivot bump the
 * version that subclasses rebuild on. EmitMesh extends an earlier command only while that command
 * is still the last in the list, which keeps the drawing order intact.
 */
#include "ui/UIWidget.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "ui/UIPanel.h"

namespace ui {

using engine::Vector2;
using engine::Vector3;

Vector2 PivotFraction(Pivot pivot) {
    switch (pivot) {
        case Pivot::TopLeft:
            return {0, 1};
        case Pivot::Top:
            return {0.5f, 1};
        case Pivot::TopRight:
            return {1, 1};
        case Pivot::Left:
            return {0, 0.5f};
        case Pivot::Center:
            return {0.5f, 0.5f};
        case Pivot::Right:
            return {1, 0.5f};
        case Pivot::BottomLeft:
            return {0, 0};
        case Pivot::Bottom:
            return {0.5f, 0};
        case Pivot::BottomRight:
            return {1, 0};
    }
    // Reached only by a value outside the enum, which is treated as Center.
    return {0.5f, 0.5f};
}

namespace {
constexpr size_t kMaxMergedVertices = 2048;
}  // namespace

void UIDrawContext::EmitMesh(const UIMesh& mesh,
                             const std::shared_ptr<const engine::Texture>& texture, bool additive) {
    // Returning here leaves *mergeable untouched, so an invisible mesh does not break a run of
    // merged ones.
    if (mesh.Empty() || alpha <= 0) return;
    auto& commands = list.Commands();
    engine::DrawCommand* target = nullptr;
    if (additive) {
        // *mergeable is not moved to this command. It then no longer names the last one, so the
        // next ordinary mesh starts a new command and stays above the additive one.
        target = &list.AddTriangles(texture, {}, {});
        target->additive = true;
    } else if (mergeable && *mergeable != SIZE_MAX && *mergeable + 1 == commands.size()) {
        // The SIZE_MAX test must come first: SIZE_MAX + 1 wraps to 0 and would match an empty
        // list, where back() is undefined.
        engine::DrawCommand& last = commands.back();
        // Merged commands stay small enough for the allocator's pools: one huge vertex array
        // per frame would be mapped and unmapped by the system every frame.
        if (!last.text && last.texture == texture && !last.blendTexture && !last.additive &&
            last.vertices.size() + mesh.vertices.size() <= kMaxMergedVertices) {
            target = &last;
        }
    }
    if (!target) {
        target = &list.AddTriangles(texture, {}, {});
        if (mergeable) *mergeable = commands.size() - 1;
    }
    // Taken before the resize, because mesh indices count from 0: with 4 vertices already in the
    // command, index 2 of the mesh becomes 6.
    uint32_t base = uint32_t(target->vertices.size());
    // Grow geometrically: merged commands take many meshes, and exact reserves would copy the
    // whole command again for each one.
    if (target->vertices.capacity() < target->vertices.size() + mesh.vertices.size()) {
        target->vertices.reserve(
            std::max(target->vertices.size() * 2, target->vertices.size() + mesh.vertices.size()));
    }
    const size_t nv = mesh.vertices.size();
    target->vertices.resize(base + nv);
    engine::Vertex* out = target->vertices.data() + base;
    const engine::Vertex* in = mesh.vertices.data();
    const Vector2 o = xf.origin, ax = xf.ax, ay = xf.ay;
    for (size_t i = 0; i < nv; ++i) {
        const Vector2 p = in[i].position;
        // The same sum as UIAffine::Apply, written out per component. With origin (100, 200) and
        // the default axes, local (10, 20) lands on (110, 180), since ay points down the target.
        out[i].position = {o.x + ax.x * p.x + ay.x * p.y, o.y + ax.y * p.x + ay.y * p.y};
        out[i].color = in[i].color;
        out[i].color.a *= alpha;
        out[i].uv = in[i].uv;
    }
    if (target->indices.capacity() < target->indices.size() + mesh.indices.size()) {
        target->indices.reserve(
            std::max(target->indices.size() * 2, target->indices.size() + mesh.indices.size()));
    }
    const size_t first = target->indices.size(), ni = mesh.indices.size();
    target->indices.resize(first + ni);
    uint32_t* idx = target->indices.data() + first;
    for (size_t i = 0; i < ni; ++i) idx[i] = base + mesh.indices[i];
}

void UIWidget::SetSize(float width, float height) {
    width = std::max(width, 0.0f);
    height = std::max(height, 0.0f);
    // Compared after clamping, so a negative width on a widget already 0 wide does not bump the
    // version.
    if (width == size_.x && height == size_.y) return;
    size_ = {width, height};
    MarkChanged();
}

void UIWidget::SetPivot(Pivot p) {
    if (p == pivot_) return;
    pivot_ = p;
    MarkChanged();
}

void UIWidget::SetColor(engine::Color c) {
    // Only alpha is clamped; the other channels pass as given. A colour change leaves Version()
    // alone.
    c.a = engine::Mathf::Clamp01(c.a);
    color_ = c;
}

void UIWidget::SetAlpha(float alpha) {
    color_.a = engine::Mathf::Clamp01(alpha);
}

float UIWidget::FinalAlpha() const {
    return CumulativeAlpha(GetGameObject());
}

UIPanel* UIWidget::Panel() const {
    return gameObject().GetComponentInParent<UIPanel>();
}

UIRect UIWidget::LocalRect() const {
    Vector2 f = PivotFraction(pivot_);
    // The origin lies at the pivot: a 100 x 100 widget with TopLeft has fractions (0, 1) and spans
    // x 0 to 100, y -100 to 0.
    float x0 = -f.x * size_.x, y0 = -f.y * size_.y;
    return {x0, y0, x0 + size_.x, y0 + size_.y};
}

std::array<Vector3, 4> UIWidget::LocalCorners() const {
    UIRect r = LocalRect();
    return {Vector3{r.x0, r.y0, 0}, Vector3{r.x0, r.y1, 0}, Vector3{r.x1, r.y1, 0},
            Vector3{r.x1, r.y0, 0}};
}

std::array<Vector3, 4> UIWidget::WorldCorners() const {
    auto corners = LocalCorners();
    for (Vector3& c : corners) c = transform().TransformPoint(c);
    return corners;
}

Vector3 UIWidget::WorldCenter() const {
    Vector2 c = LocalRect().Center();
    return transform().TransformPoint({c.x, c.y, 0});
}

bool UIWidget::IsVisible() const {
    // The small threshold makes the tail of a fade, such as 0.0005, count as hidden.
    return IsActiveAndEnabled() && FinalAlpha() > 0.001f;
}

bool UIWidget::ContainsWorldPoint(Vector3 world) const {
    // Testing in local space keeps the check right for rotated or scaled widgets; the local z is
    // dropped.
    Vector3 local = transform().InverseTransformPoint(world);
    return LocalRect().Contains({local.x, local.y});
}

UIBoundsResult CalculateWorldBounds(const engine::GameObject& root, bool includeInactive) {
    UIBoundsResult out;
    out.min = out.max = root.transform().Position();
    for (UIWidget* w : root.GetComponentsInChildren<UIWidget>(includeInactive)) {
        // Alpha is not consulted, so a fully faded widget still enlarges the box.
        if (!includeInactive && !w->Enabled()) continue;
        for (const Vector3& c : w->WorldCorners()) {
            if (!out.any) {
                // The first corner replaces the root's position instead of joining it. Otherwise a
                // root at x 0 with one widget from 50 to 150 would give a box from 0 to 150.
                out.min = out.max = c;
                out.any = true;
                continue;
            }
            out.min = {std::min(out.min.x, c.x), std::min(out.min.y, c.y),
                       std::min(out.min.z, c.z)};
            out.max = {std::max(out.max.x, c.x), std::max(out.max.y, c.y),
                       std::max(out.max.z, c.z)};
        }
    }
    return out;
}

}  // namespace ui
