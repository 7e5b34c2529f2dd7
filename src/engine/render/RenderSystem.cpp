/*
 * Gathers the scene's enabled cameras and renderers in one walk, turns each camera into a
 * CameraPass with a complete draw list, then plays the passes to the graphics device. Building and
 * drawing are separate: BuildFrame and BuildPass work without a device, while RenderFrame and
 * RenderCamera build first and then call Submit. Passes are built in drawing order, because
 * filling a pass for a texture already sets that texture's drawn rect, which later passes may use.
 * Submit and RunPostProcesses use device_ without testing it, so their callers must have had a
 * non-null Device() first.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/render/DrawDigest.h"
#include "engine/render/PostProcess.h"

namespace engine {

namespace {

// The target pixels a list covers (text, whose extent only the backend knows, covers all).
PixelRect CoveredRect(const DrawList& list, Vector2 size) {
    const PixelRect all{0, 0, int(size.x), int(size.y)};
    // The extremes start inverted, so the first vertex replaces all four; a list without vertices
    // leaves x1 below x0, which the test after the loop reads as "covers nothing".
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const DrawCommand& c : list.Commands()) {
        if (c.text) return all;
        for (const Vertex& v : c.vertices) {
            x0 = std::min(x0, v.position.x);
            y0 = std::min(y0, v.position.y);
            x1 = std::max(x1, v.position.x);
            y1 = std::max(y1, v.position.y);
        }
    }
    if (x1 < x0) return {};
    // One pixel of margin for the rasteriser's rounding and soft edges.
    PixelRect r{int(std::floor(x0)) - 1, int(std::floor(y0)) - 1, int(std::ceil(x1)) + 1,
                int(std::ceil(y1)) + 1};
    // Clip to the target. Vertices from x 10.4 to 20.2 become 9 to 22 with the margin; on a target
    // 20 wide the right edge is cut to 20. Shapes wholly outside leave nothing to cover, and that
    // is returned as a default rect.
    r.x0 = std::max(r.x0, 0);
    r.y0 = std::max(r.y0, 0);
    r.x1 = std::min(r.x1, all.x1);
    r.y1 = std::min(r.y1, all.y1);
    return r.Empty() ? PixelRect{} : r;
}

// Depth-first, parents before children, which gives the hierarchy order that later sorting uses to
// settle ties.
void Walk(const GameObject& object, std::vector<Camera*>& cameras,
          std::vector<Renderer*>& renderers) {
    // Stopping here drops the whole subtree, not just this object.
    if (!object.ActiveInHierarchy() || object.IsDestroyPending()) return;
    for (const auto& c : object.Components()) {
        Component* raw = c.get();
        if (auto* r = dynamic_cast<Renderer*>(raw)) {
            if (r->Enabled()) renderers.push_back(r);
        } else if (auto* cam = dynamic_cast<Camera*>(raw)) {
            if (cam->Enabled()) cameras.push_back(cam);
        }
    }
    for (const auto& child : object.Children()) Walk(*child, cameras, renderers);
}

}  // namespace

RenderSystem& RenderSystem::Get() {
    static RenderSystem system;
    return system;
}

IGraphicsDevice* RenderSystem::Device() {
    if (!device_ && provider_) {
        auto provider = std::move(provider_);  // asked once; a failed provider is not retried
        // A moved-from std::function may still hold a target, so it is cleared explicitly. Doing
        // this before the call also means that a Device() call made from inside the provider gets
        // null instead of starting it again.
        provider_ = nullptr;
        device_ = provider();
    }
    return device_.get();
}

// The result holds raw pointers into the scene, so it must be used before any object or component
// is destroyed.
RenderSystem::Collected RenderSystem::Collect() const {
    Collected out;
    for (const auto& root : World::Get().Roots()) Walk(*root, out.cameras, out.renderers);
    // Off-screen cameras first so the screen can show what they drew this frame.
    std::stable_sort(out.cameras.begin(), out.cameras.end(), [](const Camera* a, const Camera* b) {
        // Being off-screen outranks depth: a texture camera of depth 5 comes before a screen
        // camera of depth -1. The sort is stable, so cameras of equal depth keep their hierarchy
        // order.
        bool aOff = a->TargetTexture() != nullptr, bOff = b->TargetTexture() != nullptr;
        if (aOff != bOff) return aOff;
        return a->Depth() < b->Depth();
    });
    return out;
}

// Culls and sorts the renderers for one camera, lets each survivor write into pass.list, then
// works out which target pixels the pass touches. The last step needs the finished list, so it
// cannot move before the Render calls.
void RenderSystem::FillPass(CameraPass& pass, Camera& camera,
                            const std::vector<Renderer*>& renderers) const {
    pass.camera = Ref<Camera>(&camera);
    pass.target = camera.TargetTexture();
    pass.clear = camera.ClearFlags();
    pass.clearColor = camera.BackgroundColor();
    pass.targetSize = camera.TargetSize();

    const Vector3 camPos = camera.transform().Position();
    const Vector3 forward = camera.transform().Forward();
    const uint32_t mask = camera.CullingMask();
    struct Item {
        Renderer* renderer;
        float distance;
        size_t order;
    };
    std::vector<Item> items;
    items.reserve(renderers.size());
    for (size_t i = 0; i < renderers.size(); ++i) {
        Renderer* r = renderers[i];
        int layer = r->gameObject().Layer();
        // The range is tested before the shift, because shifting a 32-bit value by a negative
        // amount or by 32 and more is undefined.
        if (layer < 0 || layer > 31 || !(mask & (1u << layer))) continue;
        // Depth along the view direction, not straight-line distance, measured at the object's
        // origin. An object is therefore kept or culled as a whole, whatever its extent.
        float distance = Vector3::Dot(r->transform().Position() - camPos, forward);
        if (distance > camera.FarClipPlane()) continue;
        // An orthographic camera skips the near test, so objects nearer than the near plane, even
        // behind the camera, are still drawn.
        if (!camera.Orthographic() && distance < camera.NearClipPlane()) continue;
        items.push_back({r, distance, i});
    }
    // Within one sorting order the farther item is drawn first, so nearer ones paint over it:
    // distances 8 and 3 draw as 8, then 3. The collection index settles exact ties, which keeps
    // the order the same from frame to frame although std::sort is not stable.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        int sa = a.renderer->SortingOrder(), sb = b.renderer->SortingOrder();
        if (sa != sb) return sa < sb;
        if (a.distance != b.distance) return a.distance > b.distance;
        return a.order < b.order;
    });

    // Camera::WorldToScreenPoint, with the camera's transform worked out once per pass rather
    // than for every vertex.
    struct View {
        Vector3 position;
        Quaternion inverse;
        bool orthographic;
        float halfH, tanHalf, aspect;
        Vector2 size;
    };
    const float tanHalf = std::tan(camera.FieldOfView() * 0.5f * Mathf::Deg2Rad);
    View view{camPos,
              camera.transform().Rotation().Inverse(),
              camera.Orthographic(),
              camera.OrthographicSize(),
              tanHalf,
              camera.Aspect(),
              pass.targetSize};
    // The lambda copies the view, so the projection does not refer to this function's locals. The
    // context itself refers to the pass's list and the camera.
    RenderContext ctx{
        pass.list, camera, pass.targetSize,
        [view](Vector3 world) {
            Vector3 local = view.inverse * (world - view.position);
            // Half the visible height: fixed for an orthographic camera, growing with depth for a
            // perspective one. The lower bound on depth avoids a division by zero, and a mirrored
            // image, for points at or behind the camera.
            float halfH = view.orthographic ? view.halfH : std::max(local.z, 1e-4f) * view.tanHalf;
            float halfW = halfH * view.aspect;
            // Viewport coordinates run from 0 to 1 with y up; the target's y runs down, hence the
            // 1 - vy below. With halfH 5, aspect 2 and a 200 by 100 target, the local point (5,
            // 2.5) gives vx 0.75 and vy 0.75, so pixel (150, 25).
            float vx = 0.5f + local.x / (2 * halfW), vy = 0.5f + local.y / (2 * halfH);
            return Vector2{vx * view.size.x, (1 - vy) * view.size.y};
        },
        camera.PixelsPerUnit()};
    pass.list.Commands().reserve(items.size());
    for (const Item& item : items) {
        // Comparing the command count before and after keeps renderers that added no command out
        // of the pass's count.
        size_t before = pass.list.Commands().size();
        item.renderer->Render(ctx);
        if (pass.list.Commands().size() != before) ++pass.renderers;
    }
    const bool clearsToTransparent = pass.clear == CameraClear::Nothing ||
                                     pass.clear == CameraClear::DepthOnly || pass.clearColor.a <= 0;
    pass.drawnRect = pass.target && clearsToTransparent
                         ? CoveredRect(pass.list, pass.targetSize)
                         : PixelRect{0, 0, int(pass.targetSize.x), int(pass.targetSize.y)};
    if (pass.target) {
        // A camera that does not clear keeps what was there before.
        if (pass.clear == CameraClear::Nothing || pass.clear == CameraClear::DepthOnly) {
            // Old content and new drawing are joined into one enclosing rect: 0 to 50 and 40 to 90
            // give 0 to 90. A pass that draws nothing keeps the old rect as it was.
            const PixelRect& old = pass.target->ContentRect();
            PixelRect& r = pass.drawnRect;
            if (!old.Empty()) {
                r = r.Empty() ? old
                              : PixelRect{std::min(r.x0, old.x0), std::min(r.y0, old.y0),
                                          std::max(r.x1, old.x1), std::max(r.y1, old.y1)};
            }
        }
        // Known as soon as the pass is built: cameras built after this one (a UI showing the
        // texture) crop to this frame's part.
        pass.target->SetDrawnRect(pass.drawnRect);
    }
}

// Of the collected scene just the renderers are used, so the given camera may itself be disabled
// or on an inactive object.
CameraPass RenderSystem::BuildPass(Camera& camera) const {
    Collected c = Collect();
    CameraPass pass;
    FillPass(pass, camera, c.renderers);
    return pass;
}

std::vector<CameraPass> RenderSystem::BuildFrame() const {
    Collected c = Collect();
    std::vector<CameraPass> passes(c.cameras.size());
    for (size_t i = 0; i < c.cameras.size(); ++i) FillPass(passes[i], *c.cameras[i], c.renderers);
    return passes;
}

// The device calls must keep this order: post-processing reads and writes the pixels of the target
// that is still open, so it runs after Draw and before EndTarget. The content rect is stored last,
// for a later pass that does not clear to join with its own.
void RenderSystem::Submit(const CameraPass& pass, bool readBack) {
    device_->BeginTarget(pass.target, pass.clear, pass.clearColor);
    device_->Draw(pass.list);
    RunPostProcesses(pass);
    device_->EndTarget(readBack && pass.target != nullptr);
    if (pass.target) pass.target->SetContentRect(pass.drawnRect);
}

void RenderSystem::RunPostProcesses(const CameraPass& pass) {
    // The pass holds a Ref, so a camera that has gone since the pass was built is seen as null and
    // its post-processing is skipped.
    Camera* camera = pass.camera.Get();
    if (!camera || pass.drawnRect.Empty()) return;
    std::vector<PostProcess*> steps;
    for (const auto& c : camera->gameObject().Components()) {
        auto* step = dynamic_cast<PostProcess*>(c.get());
        if (step && step->Enabled()) steps.push_back(step);
    }
    if (steps.empty()) return;
    Image image;
    // Just the drawn rect is read, so the steps see an image of that size and not the whole
    // target. If the read fails, the target keeps the picture as drawn.
    if (!device_->ReadTargetPixels(pass.drawnRect, image)) return;
    Image result;
    for (PostProcess* step : steps) {
        step->OnRenderImage(image, result);
        // A result of another size is dropped and the next step gets the previous image, so what
        // is written back still fits drawnRect. On success the swap makes the output the next
        // step's input and reuses the other buffer.
        if (result.Width() == image.Width() && result.Height() == image.Height())
            std::swap(image, result);
        ++stats_.postProcesses;
    }
    device_->WriteTargetPixels(pass.drawnRect, image);
}

namespace {

// Folds each pass's target, clearing, size and commands into one number, in pass order. The device
// gets it in WantsFrame and decides from it whether the frame needs drawing.
uint64_t FrameDigest(const std::vector<CameraPass>& passes) {
    DrawDigest d;
    for (const CameraPass& pass : passes) {
        d.Add(pass.target.get());
        d.Add(pass.clear);
        d.Add(pass.clearColor);
        d.Add(pass.targetSize);
        for (const DrawCommand& c : pass.list.Commands()) d.AddCommand(c);
    }
    return d.Result();
}

}  // namespace

bool RenderSystem::RenderFrame() {
    if (!Device()) return false;
    std::vector<CameraPass> passes = BuildFrame();
    // Texture cameras that draw less often keep their texture's picture on the frames between
    // (counted in logic frames: a window may draw several times in one).
    std::erase_if(passes, [](const CameraPass& pass) {
        Camera* camera = pass.camera.Get();
        if (!pass.target || !camera || camera->DrawEvery() <= 1) return false;
        const int64_t now = Time::FrameCount(), last = camera->LastDrawnFrame();
        // With DrawEvery 3 and a last draw at frame 10, frames 11 and 12 are dropped and 13 draws.
        // A repeat within frame 10 is dropped too. A negative last frame, or a counter that has
        // gone back below it, draws at once.
        if (last >= 0 && now >= last && now - last < camera->DrawEvery()) return true;
        camera->SetLastDrawnFrame(now);
        return false;
    });
    // A frame the device does not want still counts as success, and LastStats keeps the numbers
    // from before.
    if (!device_->WantsFrame(FrameDigest(passes))) return true;
    stats_ = {};
    device_->BeginFrame();
    bool screenDrawn = false;
    for (const CameraPass& pass : passes) {
        if (!pass.target) screenDrawn = true;
        Submit(pass, readbackAll_);
        ++stats_.cameras;
        stats_.renderers += pass.renderers;
        stats_.commands += int(pass.list.Commands().size());
    }
    if (!screenDrawn) {
        // No camera on the screen: show black rather than last frame's leftovers.
        device_->BeginTarget(nullptr, CameraClear::SolidColor, Color::Black());
        device_->EndTarget(false);
    }
    device_->EndFrame();
    return true;
}

// Works outside the frame cycle: no BeginFrame or EndFrame, no digest test, and the camera's
// DrawEvery interval is ignored.
bool RenderSystem::RenderCamera(Camera& camera) {
    if (!Device()) return false;
    CameraPass pass = BuildPass(camera);
    Submit(pass, true);
    return true;
}

}  // namespace engine
