// "UFO": the flying saucer that carries the character in; it hovers and beams.
#include "content/ContentRegistry.h"
#include "content/art/ItemArt.h"
#include "content/run/RunArt.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "run/UFOObject.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;
using namespace content::run;

// Builds the hover animation once and shares it between all saucers. The tracks find their target
// by the name "Saucer", so it must match the child made in BuildUFO.
engine::AnimatorControllerPtr HoverController() {
    static const engine::AnimatorControllerPtr controller = [] {
        auto clip = std::make_shared<engine::AnimationClip>("Hover", true);
        // First and last keys are equal, so the 1.2 s loop closes without a jump: up from -0.08 to
        // 0.02 at 0.6 s, then back.
        clip->PositionY("Saucer", {{0, -0.08f, engine::Ease::EaseInOut},
                                   {0.6f, 0.02f, engine::Ease::EaseInOut},
                                   {1.2f, -0.08f}});
        // Shares the key times of the bob, so the saucer leans to 3 degrees at its highest point
        // and to -3 at its lowest.
        clip->RotationZ(
            "Saucer",
            {{0, -3, engine::Ease::EaseInOut}, {0.6f, 3, engine::Ease::EaseInOut}, {1.2f, -3}});
        auto c = std::make_shared<engine::AnimatorController>();
        c->AddState("Hover", clip);
        return engine::AnimatorControllerPtr(c);
    }();
    return controller;
}

void BuildUFO(GameObject& root) {
    auto* ufo = root.AddComponent<UFOObject>();
    // Crosses the 5.5 m between the walls in about 6 s: time to pick the first jump.
    ufo->fSpeed = -1.0f;
    auto* collider = root.AddComponent<engine::BoxCollider>();
    // Smaller than the 1.9 by 1.2 picture, so the rim lies outside the trigger.
    collider->SetSize({1.4f, 0.5f, 1});
    collider->SetIsTrigger(true);

    auto* saucer = GameObject::Create("Saucer", &root);
    auto* sprite = saucer->AddComponent<LazySpriteRenderer>();
    sprite->SetSize({1.9f, 1.2f});
    sprite->SetPivot({0.5f, 0.62f});
    sprite->SetSortingOrder(15);
    sprite->SetTexture(
        content::kit::CachedLazyTexture("run/ufo", [] { return content::art::DrawUfo(190, 120, 0, false); }));
    // The animator sits on the root but moves only the child, so the hover never shifts the root's
    // own position or its collider.
    root.AddComponent<engine::Animator>()->SetController(HoverController());

    auto* beam = GameObject::Create("Particle System", &root);
    beam->transform().SetLocalPosition({0, -0.3f, 0.01f});
    beam->transform().SetLocalEulerAngles({0, 0, 180});  // emits downward
    auto* ps = beam->AddComponent<engine::ParticleSystem>();
    auto& s = ps->Settings();
    s.rateOverTime = 30;
    // At 30 sparks a second and 0.3 to 0.6 s of life, about 13 are alive at once.
    s.startLifetime = {0.3f, 0.6f};
    s.startSpeed = {1.0f, 2.0f};
    s.startSize = {0.1f, 0.22f};
    s.coneAngle = 18;
    s.startColor = engine::MinMaxColor(Color::Hex(0x9FF3FF), Color::Hex(0xFFF6C0));
    s.colorOverLifetimeEnd = Color{1, 1, 1, 0};
    s.additive = true;
    s.texture = content::kit::CachedTexture("run/ufo_spark", [] { return content::art::DrawSparkleEffect(24); });
    // One below the saucer's 15, so the sparks come out from behind it, yet above the blocks (10)
    // and pickups (12).
    ps->SetSortingOrder(14);
}

const content::TemplateRegistration kUFO("UFO", &BuildUFO);

}  // namespace
