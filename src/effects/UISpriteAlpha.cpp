/*
 * Hides the sprite in Start, then lets a coroutine raise its alpha until it reaches 1 or the
 * sprite is gone.
 */
#include "effects/UISpriteAlpha.h"

#include "engine/GameObject.h"

void UISpriteAlpha::Start() {
    auto* sprite = GetComponent<ui::UISprite>();
    if (!sprite) return;
    m_Sprite = engine::Ref<ui::UISprite>(sprite);
    sprite->SetAlpha(0);
    StartCoroutine(Fade());
}

engine::Coroutine UISpriteAlpha::Fade() {
    co_await engine::WaitForSeconds{m_Delay};
    // With m_Duration 1 a step lasts 0.2 s, so ten steps take about 2 s after the delay.
    const float step = m_Duration / 5;
    while (m_Sprite && m_Sprite->Alpha() < 1) {
        co_await engine::WaitForSeconds{step};
        if (ui::UISprite* s = m_Sprite.Get()) s->SetAlpha(s->Alpha() + 0.1f);
    }
}
