/*
 * Spins the collectibles while the run isn't paused and turns a pickup into its effects. A coin,
 * macaron or fire item first hides itself, then tells the player or the game manager, and then
 * plays its sound; coins and macarons also show a pickup effect and restart an animation on the
 * run screen.
 */
#include "run/RandomObject.h"

#include "data/Util.h"
#include "effects/GameFx.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "run/MGameManager.h"
#include "run/Player.h"
#include "run/RunSound.h"
#include "run/UIManager.h"

namespace {

// Restarts the pickup animation of a run screen object.
void RestartScreenAnimation(std::string_view objectName, std::string_view state) {
    auto* ui = UIManager::Instance();
    if (!ui) return;
    auto* target = Util::FindChild(ui->GetGameObject(), objectName);
    if (!target) return;
    if (auto* animator = target->GetComponentInChildren<engine::Animator>(true)) {
        // Rebinding first makes a pickup taken during the last one's animation start it over.
        animator->Rebind();
        animator->Play(state);
    }
}

}  // namespace

void RandomObject::Spin() {
    if (Player::IsRunPaused()) return;
    auto* manager = MGameManager::InstanceIfExists();
    // With no manager the speed is 0, so the turn below leaves the rotation as it was.
    float speed = manager ? manager->fRandomObjectRotateSpeed : 0.0f;
    auto q =
        engine::Quaternion::AngleAxis(speed * engine::Time::DeltaTime(), engine::Vector3::Up());
    // With q on the left, the turn is about the fixed up axis, not the object's own tilted one.
    transform().SetRotation(q * transform().Rotation());
}

void RandomObject::Update() {
    Spin();
}

void RandomObject::DoIntersectReaction() {
    gameObject().SetActive(false);
}

void RandomObject::RemoveFromOwner() {
    engine::World::Get().Destroy(this);
}

void CoinObject::DoIntersectReaction() {
    // The active flag doubles as the "already taken" mark: a second contact returns here, so a
    // coin counts once.
    if (!gameObject().ActiveSelf()) return;
    gameObject().SetActive(false);
    if (auto* player = Player::InstanceIfExists()) player->Increase1Coin();
    GameFx::Picked(GameFx::Pickup::Coin, transform().Position());
    RunSound::PlayNearAtOnce("EffectEatCoin");
    RestartScreenAnimation("My_Coin", "My_Macaron");
}

void MacaronObject::DoIntersectReaction() {
    if (!gameObject().ActiveSelf()) return;
    gameObject().SetActive(false);
    if (auto* player = Player::InstanceIfExists()) player->AddGainMakaron();
    GameFx::Picked(GameFx::Pickup::Macaron, transform().Position());
    RunSound::PlayNearAtOnce("EffectEatMakaron");
    RestartScreenAnimation("My_Macaron", "My_Macaron");
}

void FireItemObject::DoIntersectReaction() {
    if (!gameObject().ActiveSelf()) return;
    gameObject().SetActive(false);
    if (auto* manager = MGameManager::InstanceIfExists()) manager->StartForceMoveFireBall();
    RunSound::PlayNearAtOnce("EffectEatFireItem");
}
