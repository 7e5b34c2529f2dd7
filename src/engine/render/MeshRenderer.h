#pragma once
#include "engine/Renderer.h"
#include "engine/animation/IColorTarget.h"
#include "engine/render/Material.h"

namespace engine {

// A renderer drawn with a Material. The built-in mesh is a rectangle of Size() world units in
// the object's local XY plane around Pivot() ((0,0) bottom-left .. (1,1) top-right); material
// texture offset/scale of "_MainTex" map UVs with v up, and textures repeat beyond 0..1.
//
// SharedMaterial() is the material as assigned (possibly shared by many renderers);
// GetMaterial() gives this renderer its own copy on first use, like an engine's per-renderer
// material instance, so changing it affects this renderer only.
class MeshRenderer : public Renderer, public IColorTarget {
public:
    MeshRenderer() : shared_(std::make_shared<Material>()) {}

    const MaterialPtr& SharedMaterial() const { return shared_; }
    void SetSharedMaterial(MaterialPtr m) {
        shared_ = m ? std::move(m) : std::make_shared<Material>();
        ownsInstance_ = false;
    }
    Material& GetMaterial();
    void SetMaterial(MaterialPtr m) {
        SetSharedMaterial(std::move(m));
        ownsInstance_ = true;
    }

    Vector2 Size() const { return size_; }
    void SetSize(Vector2 s) { size_ = s; }
    Vector2 Pivot() const { return pivot_; }
    void SetPivot(Vector2 p) { pivot_ = p; }

    // Animations drive the colour of this renderer's own material.
    Color GetAnimatedColor() const override { return shared_->GetColor(); }
    void SetAnimatedColor(Color c) override { GetMaterial().SetColor(c); }

    Bounds GetBounds() const override;
    void Render(RenderContext& context) override;

private:
    MaterialPtr shared_;
    bool ownsInstance_ = false;
    Vector2 size_{1, 1};
    Vector2 pivot_{0.5f, 0.5f};
};

// The quad of the run's background and of effect panels: a MeshRenderer under the name the
// scenes use for it.
class QuadRenderer : public MeshRenderer {};

}  // namespace engine
