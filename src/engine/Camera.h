#pragma once
#include <cstdint>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Math.h"
#include "engine/Texture.h"

namespace engine {

enum class CameraClear { SolidColor, DepthOnly, Nothing };

// Screen space everywhere in the engine: the 720 x 1280 portrait reference in pixels, origin
// top-left, y down (the same space as input positions). Viewport space: 0..1 with (0,0) at
// the bottom-left. The camera looks along +z.
class Camera : public Behaviour {
public:
    static constexpr float kReferenceWidth = 720;
    static constexpr float kReferenceHeight = 1280;

    bool Orthographic() const { return orthographic_; }
    void SetOrthographic(bool o) { orthographic_ = o; }
    // Half the visible height in world units.
    float OrthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float s) { orthographicSize_ = s; }
    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    // Distances along the view. Perspective cameras draw what lies between them; orthographic
    // ones ignore the near plane (2D scenes often put the camera in the sprites' plane) and
    // stop at the far one.
    float NearClipPlane() const { return nearClip_; }
    void SetNearClipPlane(float d) { nearClip_ = d; }
    float FarClipPlane() const { return farClip_; }
    void SetFarClipPlane(float d) { farClip_ = d; }
    float Depth() const { return depth_; }
    void SetDepth(float d) { depth_ = d; }
    uint32_t CullingMask() const { return cullingMask_; }
    void SetCullingMask(uint32_t mask) { cullingMask_ = mask; }
    CameraClear ClearFlags() const { return clear_; }
    void SetClearFlags(CameraClear c) { clear_ = c; }
    Color BackgroundColor() const { return background_; }
    void SetBackgroundColor(Color c) { background_ = c; }
    const RenderTexturePtr& TargetTexture() const { return target_; }
    void SetTargetTexture(RenderTexturePtr t) { target_ = std::move(t); }
    // A camera with a target texture may draw only every n-th drawn frame (1: every frame);
    // the texture keeps its picture in between. For small idle previews, whose motion reads the
    // same at half the rate and whose drawing is most of a still screen's cost.
    int DrawEvery() const { return drawEvery_; }
    void SetDrawEvery(int n) { drawEvery_ = n < 1 ? 1 : n; }
    // The logic frame it last drew in (the render system's; -1: not yet).
    int64_t LastDrawnFrame() const { return lastDrawnFrame_; }
    void SetLastDrawnFrame(int64_t frame) { lastDrawnFrame_ = frame; }

    // Pixel size of what this camera renders into.
    Vector2 TargetSize() const;
    float Aspect() const { return TargetSize().x / TargetSize().y; }

    // Screen/target pixels <-> world. For ScreenToWorldPoint, z is the distance from the camera
    // (ignored by orthographic cameras except to place the result at that depth).
    Vector2 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    // World units per target pixel at depth z = 0 relative to camera distance.
    float PixelsPerUnit() const;

    // The camera drawn last with the highest depth on the screen target (the main camera is the
    // enabled one tagged "MainCamera", else the first one found).
    static Camera* Main();

private:
    int drawEvery_ = 1;
    int64_t lastDrawnFrame_ = -1;
    bool orthographic_ = true;
    float orthographicSize_ = 5;
    float fieldOfView_ = 60;
    float nearClip_ = 0.3f;
    float farClip_ = 1000;
    float depth_ = 0;
    uint32_t cullingMask_ = 0xFFFFFFFFu;
    CameraClear clear_ = CameraClear::SolidColor;
    Color background_ = Color::Hex(0x9ED8FF);
    RenderTexturePtr target_;
};

}  // namespace engine
