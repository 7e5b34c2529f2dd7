#pragma once
#include <cstdint>

#include "engine/Camera.h"
#include "engine/DrawList.h"
#include "engine/Texture.h"

namespace engine {

// What the render system needs from a backend. Targets are the screen (the 720 x 1280
// reference; the backend scales and letterboxes it) or a RenderTexture. The engine core knows
// nothing of the backend behind this.
class IGraphicsDevice {
public:
    virtual ~IGraphicsDevice() = default;

    // Asked before a frame is drawn, with a digest of everything it would draw. A device that
    // still shows the frame with this digest may answer false: the frame is then not drawn at
    // all (a still screen costs nothing to show again).
    virtual bool WantsFrame(uint64_t digest) {
        (void)digest;
        return true;
    }
    // Brackets one drawn frame (the screen is shown at EndFrame). The lists handed to Draw in a
    // frame stay valid until its EndFrame: a device may draw the screen's only then.
    virtual void BeginFrame() {}
    virtual void EndFrame() {}

    // target null: the screen. Clears as the camera asks.
    virtual void BeginTarget(const RenderTexturePtr& target, CameraClear clear,
                             Color clearColor) = 0;
    virtual void Draw(const DrawList& list) = 0;
    // readBack: copy the target's pixels into its RenderTexture's image (captures, tests).
    // Without it a render texture keeps its pixels on the device, where later draws use them.
    virtual void EndTarget(bool readBack) = 0;

    // Post-processing of the current target (between BeginTarget and EndTarget): copies a
    // rectangle of it out as stored and back in. A device that cannot answers false and the
    // camera's post-processes are skipped.
    virtual bool ReadTargetPixels(const PixelRect& rect, Image& out) {
        (void)rect;
        (void)out;
        return false;
    }
    virtual void WriteTargetPixels(const PixelRect& rect, const Image& pixels) {
        (void)rect;
        (void)pixels;
    }
};

}  // namespace engine
