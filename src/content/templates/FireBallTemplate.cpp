// "FireBall": the deadly fire rising from below; it rests under the dead line.
#include "content/ContentRegistry.h"
#include "content/art/ItemArt.h"
#include "content/run/RunArt.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "run/FireBallManager.h"

namespace {

using engine::GameObject;
using namespace content::run;

// Assembles the hazard in two parts: the root holds the manager and the trigger box, while a child
// named Flames holds only the picture, so each can be sized without touching the other.
void BuildFireBall(GameObject& root) {
    root.AddComponent<FireBallManager>();
    // Equals fFireBallMinPositionY in BuildGameManager, one unit under fGameDeadLine (-6), so the
    // values belong together.
    root.transform().SetPosition({0, -7, -2});
    auto* collider = root.AddComponent<engine::BoxCollider>();
    collider->SetSize({5.52f, 1.0f, 1});
    collider->SetIsTrigger(true);
    auto* flames = GameObject::Create("Flames", &root);
    auto* sprite = flames->AddComponent<LazySpriteRenderer>();
    sprite->SetSize({6.4f, 2.0f});
    // Of the 2.0 height, 0.7 hangs below the root and 1.3 rises above it.
    sprite->SetPivot({0.5f, 0.35f});
    sprite->SetSortingOrder(30);
    sprite->SetTexture(
        content::kit::CachedLazyTexture("run/fireball", [] { return content::art::DrawFireBall(320, 100); }));
}

const content::TemplateRegistration kFireBall("FireBall", &BuildFireBall);

}  // namespace
