#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Camera.h"
#include "engine/DrawList.h"
#include "engine/Ref.h"
#include "engine/Renderer.h"
#include "engine/render/IGraphicsDevice.h"

namespace engine {

// One camera's share of a frame: where it draws, how it clears, and what it draws.
struct CameraPass {
    Ref<Camera> camera;
    RenderTexturePtr target;  // null: the screen
    CameraClear clear = CameraClear::SolidColor;
    Color clearColor;
    Vector2 targetSize;
    DrawList list;
    int renderers = 0;  // renderers that drew into the list
    // Target pixels the pass changes: what the list covers when the camera clears to
    // transparent (or does not clear), else the whole target.
    PixelRect drawnRect;
};

struct RenderStats {
    int cameras = 0;
    int renderers = 0;
    int commands = 0;
    int postProcesses = 0;  // post-process steps run
};

// Turns the scene into draw lists and hands them to the graphics device. Runs only when a frame
// is drawn (never as part of World::Step), so headless runs without screenshots pay nothing.
//
// Order: enabled cameras on active objects; those with a target texture first, then the screen
// ones, each group by ascending depth (ties in hierarchy order). For each camera, the enabled
// renderers on active objects whose layer bit is in the culling mask and whose distance along
// the view lies within the clip planes, by sorting order, then far to near, then hierarchy
// order. After a camera has drawn, the post-processes on its object (engine::PostProcess) run
// on its image.
class RenderSystem {
public:
    static RenderSystem& Get();

    // The backend's device; null (the default) makes drawing a no-op.
    void SetDevice(std::shared_ptr<IGraphicsDevice> device) { device_ = std::move(device); }
    // Makes the device on first need instead (headless: most runs never draw).
    using DeviceProvider = std::function<std::shared_ptr<IGraphicsDevice>()>;
    void SetDeviceProvider(DeviceProvider provider) { provider_ = std::move(provider); }
    // The device, asking the provider when none is set yet; null when there is none.
    IGraphicsDevice* Device();

    // Builds every camera's pass for the current scene (no device needed: tests read it).
    std::vector<CameraPass> BuildFrame() const;
    // Builds one camera's pass.
    CameraPass BuildPass(Camera& camera) const;

    // Draws the frame through the device. Render textures are read back only when
    // SetReadbackAll(true) (headless captures); otherwise they stay on the device.
    bool RenderFrame();
    // Draws one camera into its target now and reads the pixels back into the target's image
    // (the capture flow points cameras at a render texture and renders them one by one).
    bool RenderCamera(Camera& camera);

    void SetReadbackAll(bool on) { readbackAll_ = on; }
    const RenderStats& LastStats() const { return stats_; }

private:
    struct Collected {
        std::vector<Camera*> cameras;
        std::vector<Renderer*> renderers;  // hierarchy order
    };
    Collected Collect() const;
    void FillPass(CameraPass& pass, Camera& camera, const std::vector<Renderer*>& renderers) const;
    void Submit(const CameraPass& pass, bool readBack);
    void RunPostProcesses(const CameraPass& pass);

    std::shared_ptr<IGraphicsDevice> device_;
    DeviceProvider provider_;
    bool readbackAll_ = false;
    RenderStats stats_;
};

}  // namespace engine
