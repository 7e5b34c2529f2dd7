#include "effects/UIGammaCorrection.h"

#include <cmath>

void UIGammaCorrection::OnRenderImage(const engine::Image& source, engine::Image& destination) {
    if (!gammaCorrectionMat) {
        // Made at run time only: it belongs to no scene and is never saved.
        gammaCorrectionMat = std::make_shared<engine::Material>("UIGammaCorrection (runtime)");
        gammaCorrectionMat->SetFloat("_Gamma",
                                     gammaCorrectionShader ? gammaCorrectionShader->Gamma : 1.0f);
    }
    const float gamma = gammaCorrectionMat->GetFloat("_Gamma", 1.0f);
    const float exponent = gamma > 1e-4f ? 1.0f / gamma : 1.0f;
    // One lookup per channel value: the curve applied to all 256 levels.
    uint8_t curve[256];
    for (int i = 0; i < 256; ++i)
        curve[i] = uint8_t(std::lround(std::pow(i / 255.0f, exponent) * 255.0f));

    if (&destination != &source) destination = source;
    uint32_t* p = destination.Data();
    const size_t n = size_t(destination.Width()) * size_t(destination.Height());
    for (size_t i = 0; i < n; ++i) {
        const uint32_t v = p[i];
        const uint32_t r = curve[v & 0xFF], g = curve[(v >> 8) & 0xFF], b = curve[(v >> 16) & 0xFF];
        p[i] = (v & 0xFF000000u) | (b << 16) | (g << 8) | r;
    }
}
