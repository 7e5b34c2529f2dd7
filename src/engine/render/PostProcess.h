#pragma once
#include "engine/Behaviour.h"
#include "engine/Image.h"

namespace engine {

// A step on a camera's finished image. The render system calls OnRenderImage of every enabled
// post-process on the camera's object, in component order, right after that camera has drawn
// and before anything else draws, and puts the result back into the camera's target.
//
// The image is the part of the target the camera drew this frame: the whole screen for a
// screen camera; for a render texture that was cleared to transparent, only its DrawnRect
// (outside it the texture is transparent black). Render-texture images hold premultiplied
// colour, as the texture does; screen images are opaque.
class PostProcess : public Behaviour {
public:
    virtual void OnRenderImage(const Image& source, Image& destination) = 0;
};

}  // namespace engine
