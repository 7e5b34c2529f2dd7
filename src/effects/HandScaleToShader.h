#pragma once
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/render/MeshRenderer.h"

// Feeds the object's world scale to its material ("_ObjectScale", at most 1) each frame.
class HandScaleToShader : public engine::Behaviour {
public:
    engine::Ref<engine::MeshRenderer> rend;

    void Start() override;
    void Update() override;
};
