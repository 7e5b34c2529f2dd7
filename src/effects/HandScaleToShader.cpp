/*
 * Finds the mesh renderer once in Start, then writes the capped length of the world scale vector
 * on each Update.
 */
#include "effects/HandScaleToShader.h"

#include <algorithm>

#include "engine/GameObject.h"

void HandScaleToShader::Start() {
    rend = engine::Ref<engine::MeshRenderer>(GetComponent<engine::MeshRenderer>());
}

void HandScaleToShader::Update() {
    engine::MeshRenderer* r = rend.Get();
    if (!r) return;
    // A uniform scale of 0.5 has length 0.87; a scale of 1 has 1.73 and is capped to 1.
    r->GetMaterial().SetFloat("_ObjectScale", std::min(1.0f, transform().LossyScale().Magnitude()));
}
