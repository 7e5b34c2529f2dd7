/*
 * Shakes a block for a moment and then lowers it. SetIsFalling starts the Shake coroutine, whose
 * flag makes LateUpdate jitter the block while Update holds back; once the flag clears, Update
 * sinks it. A paused run stops all three.
 */
#include "run/FallingBlockObject.h"

#include "data/DataManager.h"
#include "effects/GameFx.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "run/Player.h"

void FallingBlockObject::SetIsFalling(bool value) {
    // A repeated call with the same value neither restarts the shake nor repeats the effect.
    if (value == isFalling) return;
    isFalling = value;
    if (value) {
        StartCoroutine(Shake());
        GameFx::BlockDrop();
    }
}

engine::Coroutine FallingBlockObject::Shake() {
    isShake = true;
    // 0.2 s of run time: a pause holds the shake where it is.
    for (float left = 0.2f; left > 0;) {
        co_await engine::NextFrame{};
        if (!Player::IsRunPaused()) left -= engine::Time::DeltaTime();
    }
    isShake = false;
}

void FallingBlockObject::Update() {
    if (!isFalling || isShake || Player::IsRunPaused()) return;
    float speed = DataManager::Instance()->GetLevelGameDatafloat("FallingBlockSpeed",
                                                                 "FallingBlockSpeedUp", GameLevel);
    auto p = transform().Position();
    p.y -= speed * engine::Time::DeltaTime();
    transform().SetPosition(p);
}

void FallingBlockObject::LateUpdate() {
    if (!isShake || Player::IsRunPaused()) return;
    auto p = transform().Position();
    // The last offset is taken off first, so jitter does not pile up and scrolling in between is
    // kept: 1.03 with offset 0.03 goes back to 1.00, then to 0.98 with -0.02.
    p.x -= AddX;
    p.y -= AddY;
    auto a = engine::Random::InsideUnitCircle();
    auto b = engine::Random::InsideUnitCircle();
    AddX = a.x * amount;
    AddY = b.y * amount;
    p.x += AddX;
    p.y += AddY;
    transform().SetPosition(p);
}

void FallingBlockObject::RemoveFromOwner() {
    engine::World::Get().Destroy(this);
}
