#pragma once
#include "engine/Behaviour.h"
#include "engine/Coroutine.h"
#include "engine/Ref.h"
#include "ui/UISprite.h"

// Fades its sprite in after a delay: ten steps of 0.1 alpha, one every m_Duration / 5 seconds.
class UISpriteAlpha : public engine::Behaviour {
public:
    float m_Duration = 1;
    float m_Delay = 0;
    engine::Ref<ui::UISprite> m_Sprite;

    void Start() override;

private:
    engine::Coroutine Fade();
};
