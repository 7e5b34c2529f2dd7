#pragma once
#include <array>
#include <vector>

#include "engine/Renderer.h"
#include "engine/animation/IColorTarget.h"
#include "ui/UIGeometry.h"
#include "ui/UIWidget.h"

namespace ui {

// The layer the UI draws on; the UI camera sees only this layer. Panels left on the default
// layer move to it when they wake.
inline constexpr int kUILayer = 5;

enum class Clipping { None, Clip };

// Draws the widgets of its subtree (down to the next panel) in depth order, then hierarchy
// order. Its alpha multiplies down the subtree; its depth orders it against other panels
// (drawing and touches). With clipping, only what lies inside the clip region is drawn and
// touchable; scroll views move the panel and shift the clip offset back so the region stays.
class UIPanel : public engine::Renderer, public engine::IColorTarget {
public:
    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha) { alpha_ = engine::Mathf::Clamp01(alpha); }
    float FinalAlpha() const;
    // Alpha tracks of animations fade the panel (its colour is white).
    engine::Color GetAnimatedColor() const override {
        return engine::Color::White().WithAlpha(alpha_);
    }
    void SetAnimatedColor(engine::Color c) override { SetAlpha(c.a); }
    int Depth() const { return SortingOrder(); }
    void SetDepth(int depth) { SetSortingOrder(depth); }

    Clipping GetClipping() const { return clipping_; }
    void SetClipping(Clipping c) { clipping_ = c; }
    // Region in panel-local units (centre and size), before the clip offset.
    void SetClipRegion(engine::Vector2 center, engine::Vector2 size);
    engine::Vector2 ClipCenter() const { return clipCenter_; }
    engine::Vector2 ClipSize() const { return clipSize_; }
    engine::Vector2 ClipOffset() const { return clipOffset_; }
    void SetClipOffset(engine::Vector2 offset) { clipOffset_ = offset; }
    // The clip region with its offset applied, in panel-local units.
    UIRect ClipRect() const;
    // Corners of the clip region in world space (bottom-left, top-left, top-right, bottom-right).
    std::array<engine::Vector3, 4> WorldClipCorners() const;
    engine::Vector3 ClipCenterWorld() const;
    // Inside the clip regions of this panel and every clipping panel above it.
    bool IsInsideClip(engine::Vector3 world) const;

    // Widgets drawn by the last Render (tests, benchmarks).
    int LastDrawnWidgets() const { return lastDrawn_; }

    void Awake() override;
    void Render(engine::RenderContext& context) override;

    // The nearest panel on the object or above it.
    static UIPanel* Find(const engine::GameObject* object);

private:
    struct Item {
        UIWidget* widget;
        float alpha;
        int depth;
    };
    void Collect(const engine::GameObject& object, float alpha, bool isRoot,
                 std::vector<Item>& out) const;

    float alpha_ = 1;
    Clipping clipping_ = Clipping::None;
    engine::Vector2 clipCenter_{0, 0};
    engine::Vector2 clipSize_{300, 200};
    engine::Vector2 clipOffset_{0, 0};
    int lastDrawn_ = 0;
    std::vector<Item> items_;  // scratch, reused between frames
};

// Alpha of an object's widgets and panels times those of every ancestor.
float CumulativeAlpha(const engine::GameObject* object);
// Maps widget-local units of a transform to the render target.
UIAffine MakeAffine(const engine::Transform& transform, const engine::RenderContext& context);

}  // namespace ui
