#pragma once
#include <array>
#include <cstdint>
#include <limits>
#include <memory>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/DrawList.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Texture.h"
#include "engine/animation/IColorTarget.h"
#include "ui/UIGeometry.h"

namespace ui {

class UIPanel;

// Where a widget's rectangle sits relative to its object's origin.
enum class Pivot { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
// x: 0 left .. 1 right; y: 0 bottom .. 1 top.
engine::Vector2 PivotFraction(Pivot pivot);

// Widget-local units -> target pixels (exact for the orthographic UI camera).
struct UIAffine {
    engine::Vector2 origin, ax{1, 0}, ay{0, -1};
    engine::Vector2 Apply(engine::Vector2 p) const { return origin + ax * p.x + ay * p.y; }
    float Scale() const { return ax.Magnitude(); }
};

// What a panel hands each widget it draws.
struct UIDrawContext {
    engine::DrawList& list;
    UIAffine xf;
    float alpha = 1;              // the widget's cumulative alpha (panels and widgets above it)
    float pixelScale = 1;         // target pixels per local unit
    size_t* mergeable = nullptr;  // last command of this panel that later meshes may extend

    // Transforms a local mesh into the list, multiplying vertex alpha by `alpha`. Consecutive
    // meshes with the same texture share one command.
    // An additive mesh (light added to what lies below) gets a command of its own.
    void EmitMesh(const UIMesh& mesh, const std::shared_ptr<const engine::Texture>& texture,
                  bool additive = false);
    // The mesh feather that gives about one target pixel of soft edge.
    float Feather() const { return pixelScale > 1e-4f ? 1.0f / pixelScale : 1.0f; }
};

// The base of everything drawn by the UI: a rectangle (size, pivot) on its object, with a
// drawing depth, a colour and an alpha that multiplies down the subtree. A plain UIWidget
// draws nothing: it is a container, a touch area or the alpha of a whole popup. Animation
// colour and alpha tracks drive its colour.
class UIWidget : public engine::Behaviour, public engine::IColorTarget {
public:
    float Width() const { return size_.x; }
    float Height() const { return size_.y; }
    engine::Vector2 Size() const { return size_; }
    void SetSize(float width, float height);
    void SetSize(engine::Vector2 size) { SetSize(size.x, size.y); }
    void SetWidth(float w) { SetSize(w, size_.y); }
    void SetHeight(float h) { SetSize(size_.x, h); }

    Pivot GetPivot() const { return pivot_; }
    void SetPivot(Pivot p);
    int Depth() const { return depth_; }
    void SetDepth(int depth) { depth_ = depth; }

    // Colour including alpha; Alpha/SetAlpha touch only the alpha (kept within 0..1).
    engine::Color GetColor() const { return color_; }
    void SetColor(engine::Color c);
    float Alpha() const { return color_.a; }
    void SetAlpha(float alpha);
    // Alpha of this widget times every widget and panel above it.
    float FinalAlpha() const;
    // Colour and alpha tracks of animations drive the widget's colour.
    engine::Color GetAnimatedColor() const override { return GetColor(); }
    void SetAnimatedColor(engine::Color c) override { SetColor(c); }

    // Nearest panel: on this object or an ancestor.
    UIPanel* Panel() const;

    // A touch area even without a button or other receiver on the object (blockers).
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

    // The rectangle in local units (y up) and its corners: bottom-left, top-left, top-right,
    // bottom-right.
    UIRect LocalRect() const;
    std::array<engine::Vector3, 4> LocalCorners() const;
    std::array<engine::Vector3, 4> WorldCorners() const;
    engine::Vector3 WorldCenter() const;

    // Active, enabled and not faded out.
    bool IsVisible() const;
    // Whether the world point lies inside the rectangle (ignores clipping).
    bool ContainsWorldPoint(engine::Vector3 world) const;

    // Emits this widget's draw commands. Subclasses draw; the base draws nothing.
    virtual void Fill(UIDrawContext& context) { (void)context; }

    // Bumped by every change that alters the drawn geometry; subclasses rebuild on it.
    uint64_t Version() const { return version_; }

protected:
    void MarkChanged() { ++version_; }

private:
    engine::Vector2 size_{100, 100};
    Pivot pivot_ = Pivot::Center;
    int depth_ = 0;
    engine::Color color_ = engine::Color::White();
    bool raycastTarget_ = false;
    uint64_t version_ = 1;
};

// World-space box around every visible widget under (and on) an object; zero size at the
// object's position when there is none.
struct UIBoundsResult {
    bool any = false;
    engine::Vector3 min, max;
    engine::Vector3 Center() const { return (min + max) * 0.5f; }
    engine::Vector3 Size() const { return max - min; }
};
UIBoundsResult CalculateWorldBounds(const engine::GameObject& root, bool includeInactive = false);

}  // namespace ui
