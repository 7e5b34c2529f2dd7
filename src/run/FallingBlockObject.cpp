#include "run/FallingBlockObject.h"

#include "data/DataManager.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"

void FallingBlockObject::SetIsFalling(bool value) {
    if (value == isFalling) return;
    isFalling = value;
    if (value) StartCoroutine(Shake());
}

engine::Coroutine FallingBlockObject::Shake() {
    isShake = true;
    co_await engine::WaitForSeconds{0.2f};
    isShake = false;
}

void FallingBlockObject::Update() {
    if (!isFalling || isShake) return;
    float speed = DataManager::Instance()->GetLevelGameDatafloat("FallingBlockSpeed",
                                                                 "FallingBlockSpeedUp", GameLevel);
    auto p = transform().Position();
    p.y -= speed * engine::Time::DeltaTime();
    transform().SetPosition(p);
}

void FallingBlockObject::LateUpdate() {
    if (!isShake) return;
    auto p = transform().Position();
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
