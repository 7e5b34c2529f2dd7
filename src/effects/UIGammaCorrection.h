#pragma once
#include <memory>

#include "engine/Image.h"
#include "engine/render/Material.h"
#include "engine/render/PostProcess.h"

// The gamma curve of the correction pass: each colour channel c becomes c^(1/Gamma).
struct UIGammaShader {
    float Gamma = 2.2f;
};

// On a camera: passes the camera's finished image through a gamma-correction material. The
// engine's render system calls OnRenderImage after the camera has drawn (a post-process step);
// the effect stages carry one on their camera, lifting the soft edges of their glows.
class UIGammaCorrection : public engine::PostProcess {
public:
    std::shared_ptr<const UIGammaShader> gammaCorrectionShader = std::make_shared<UIGammaShader>();
    engine::MaterialPtr gammaCorrectionMat;  // made on first use

    // A full-image pass from source to destination through the material.
    void OnRenderImage(const engine::Image& source, engine::Image& destination) override;
};
