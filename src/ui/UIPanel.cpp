#include "ui/UIPanel.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "ui/UICamera.h"
#include "ui/UIRoot.h"

namespace ui {

using engine::Vector2;
using engine::Vector3;

float CumulativeAlpha(const engine::GameObject* object) {
    float a = 1;
    for (const engine::GameObject* o = object; o; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            if (auto* w = dynamic_cast<const UIWidget*>(c.get())) {
                a *= w->Alpha();
            } else if (auto* p = dynamic_cast<const UIPanel*>(c.get())) {
                a *= p->Alpha();
            }
        }
    }
    return a;
}

UIAffine MakeAffine(const engine::Transform& t, const engine::RenderContext& context) {
    Vector2 o = context.worldToTarget(t.TransformPoint({0, 0, 0}));
    Vector2 x = context.worldToTarget(t.TransformPoint({1, 0, 0}));
    Vector2 y = context.worldToTarget(t.TransformPoint({0, 1, 0}));
    return {o, x - o, y - o};
}

UIPanel* UIPanel::Find(const engine::GameObject* object) {
    return object ? object->GetComponentInParent<UIPanel>() : nullptr;
}

float UIPanel::FinalAlpha() const {
    return CumulativeAlpha(GetGameObject());
}

void UIPanel::SetClipRegion(Vector2 center, Vector2 size) {
    clipCenter_ = center;
    clipSize_ = {std::max(size.x, 0.0f), std::max(size.y, 0.0f)};
}

UIRect UIPanel::ClipRect() const {
    Vector2 c = clipCenter_ + clipOffset_;
    return {c.x - clipSize_.x * 0.5f, c.y - clipSize_.y * 0.5f, c.x + clipSize_.x * 0.5f,
            c.y + clipSize_.y * 0.5f};
}

std::array<Vector3, 4> UIPanel::WorldClipCorners() const {
    UIRect r = ClipRect();
    const engine::Transform& t = transform();
    return {t.TransformPoint({r.x0, r.y0, 0}), t.TransformPoint({r.x0, r.y1, 0}),
            t.TransformPoint({r.x1, r.y1, 0}), t.TransformPoint({r.x1, r.y0, 0})};
}

Vector3 UIPanel::ClipCenterWorld() const {
    Vector2 c = ClipRect().Center();
    return transform().TransformPoint({c.x, c.y, 0});
}

bool UIPanel::IsInsideClip(Vector3 world) const {
    for (const engine::GameObject* o = GetGameObject(); o; o = o->Parent()) {
        const UIPanel* p = o->GetComponent<UIPanel>();
        if (!p || p->clipping_ == Clipping::None) continue;
        Vector3 local = p->transform().InverseTransformPoint(world);
        if (!p->ClipRect().Contains({local.x, local.y})) return false;
    }
    return true;
}

void UIPanel::Awake() {
    if (gameObject().Layer() == 0) gameObject().SetLayer(kUILayer);
}

void UIPanel::Collect(const engine::GameObject& object, float alpha, bool isRoot,
                      std::vector<Item>& out) const {
    if (!object.ActiveInHierarchy() || object.IsDestroyPending()) return;
    UIWidget* widget = nullptr;
    for (const auto& c : object.Components()) {
        if (c.get() == &object.transform()) continue;  // every object has one; no casts for it
        if (!isRoot && dynamic_cast<const UIPanel*>(c.get())) return;  // that panel draws it
        if (!widget) widget = dynamic_cast<UIWidget*>(c.get());
    }
    if (widget && widget->Enabled()) {
        alpha *= widget->Alpha();
        if (alpha > 0.001f) out.push_back({widget, alpha, widget->Depth()});
    } else if (widget) {
        alpha *= widget->Alpha();
    }
    if (alpha <= 0.001f) return;  // a faded-out container hides its whole subtree
    for (const auto& child : object.Children()) Collect(*child, alpha, false, out);
}

void UIPanel::Render(engine::RenderContext& context) {
    lastDrawn_ = 0;
    // Only UI cameras draw panels, so a scene camera that sees every layer cannot draw the UI
    // a second time at its own scale.
    UICamera* viewer = context.camera.GetComponent<UICamera>();
    if (!viewer) return;
    // With several UI roots (a popup kept across scenes beside the scene's own UI), each is
    // drawn by its own UI camera only; a root without a camera is drawn by any.
    if (UIRoot* root = gameObject().GetComponentInParent<UIRoot>()) {
        UICamera* own = root->Camera();
        if (own && own != viewer) return;
    }
    // The panel's own alpha is applied again per widget by Collect, so start from its parents'.
    const engine::GameObject* parent = gameObject().Parent();
    float inherited = parent ? CumulativeAlpha(parent) : 1.0f;
    if (inherited * alpha_ <= 0.001f) return;

    items_.clear();
    Collect(gameObject(), inherited * alpha_, true, items_);
    std::stable_sort(items_.begin(), items_.end(),
                     [](const Item& a, const Item& b) { return a.depth < b.depth; });

    // Clip by this panel and every clipping panel above it (nested clips intersect).
    int pushed = 0;
    std::vector<const UIPanel*> clippers;
    for (const engine::GameObject* o = GetGameObject(); o; o = o->Parent()) {
        const UIPanel* p = o->GetComponent<UIPanel>();
        if (p && p->clipping_ == Clipping::Clip) clippers.push_back(p);
    }
    for (auto it = clippers.rbegin(); it != clippers.rend(); ++it) {
        auto corners = (*it)->WorldClipCorners();
        Vector2 mn{1e9f, 1e9f}, mx{-1e9f, -1e9f};
        for (const Vector3& c : corners) {
            Vector2 p = context.worldToTarget(c);
            mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
            mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
        }
        context.list.PushClip({mn, mx});
        ++pushed;
    }

    size_t mergeable = SIZE_MAX;
    for (const Item& item : items_) {
        UIAffine xf = MakeAffine(item.widget->transform(), context);
        UIDrawContext dc{context.list, xf, item.alpha, xf.Scale(), &mergeable};
        item.widget->Fill(dc);
        ++lastDrawn_;
    }
    for (int i = 0; i < pushed; ++i) context.list.PopClip();
}

}  // namespace ui
