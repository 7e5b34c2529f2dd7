#pragma once
#include <memory>

#include "engine/Behaviour.h"
#include "engine/Camera.h"
#include "engine/Image.h"
#include "engine/render/Material.h"

// The gamma curve of the correction pass: each colour channel c becomes c^(1/Gamma).
struct UIGammaShader {
    float Gamma = 2.2f;
};

// On a camera: passes the camera's finished image through a gamma-correction material. The
// backend calls OnRenderImage with the camera's image once it has been drawn (ApplyToCamera
// finds the component on a camera).
class UIGammaCorrection : public engine::Behaviour {
public:
    std::shared_ptr<const UIGammaShader> gammaCorrectionShader = std::make_shared<UIGammaShader>();
    engine::MaterialPtr gammaCorrectionMat;  // made on first use

    // A full-screen pass from source to destination through the material.
    void OnRenderImage(const engine::Image& source, engine::Image& destination);
    // The pass of the camera's enabled gamma component, in place; false when it has none.
    static bool ApplyToCamera(const engine::Camera& camera, engine::Image& image);
};
