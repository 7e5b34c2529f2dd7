// "PlayerObj": the player controller with the 26 character models, their trails and the box.
#include <string>

#include "content/ContentRegistry.h"
#include "content/art/CharacterArt.h"
#include "content/art/ItemArt.h"
#include "content/kit/KeepClear.h"
#include "content/run/CharacterClips.h"
#include "content/run/RunArt.h"
#include "data/ELobyCharacterType.h"
#include "effects/UIAttachBone.h"
#include "engine/animation/Animator.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/SpriteRenderer.h"
#include "lobby/AnimListener.h"
#include "run/Player.h"
#include "run/UIManager.h"
#include "ui/UILabel.h"
#include "ui/UIPanel.h"
#include "ui/UIStyle.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using namespace content::run;

constexpr const char* kEdgeJumpLabel = "UIPrefab/Label_EdgeJump";
constexpr float kCharacterSize = 1.1f;  // world units of the picture; the box is smaller

GameObject* MakeTrail(GameObject& parent, const char* name, Color colour, float rate,
                      int sortingOrder) {
    auto* trail = GameObject::Create(name, &parent);
    trail->transform().SetLocalPosition({0, 0.35f, 0.01f});
    auto* ps = trail->AddComponent<engine::ParticleSystem>();
    auto& s = ps->Settings();
    s.looping = true;
    s.playOnAwake = false;
    s.rateOverTime = rate;
    s.startLifetime = {0.35f, 0.55f};
    s.startSpeed = {0.2f, 0.6f};
    s.startSize = {0.18f, 0.32f};
    s.shape = engine::ParticleShape::Circle;
    s.radius = 0.15f;
    s.startColor = engine::MinMaxColor(colour, Color::White());
    s.colorOverLifetimeEnd = Color{1, 1, 1, 0};
    s.sizeOverLifetimeEnd = 0.3f;
    s.texture = content::kit::CachedTexture("run/trail_puff",
                                            [] { return content::art::DrawTrailPuff(32); });
    ps->SetSortingOrder(sortingOrder);
    return trail;
}

void MakeModel(GameObject& root, int type) {
    std::string name(ToString(ELobyCharacterType(type)));
    auto* model = GameObject::Create(name, &root);
    model->SetActive(false);
    auto* body = GameObject::Create("Body", model);
    for (size_t i = 0; i < std::size(kPoseChildren); ++i) {
        auto pose = content::art::CharacterPose(int(i) + 1);  // after Idle
        auto* picture = GameObject::Create(kPoseChildren[i], body);
        picture->SetActive(i == 0);
        auto* sprite = picture->AddComponent<LazySpriteRenderer>();
        sprite->SetSize({kCharacterSize, kCharacterSize});
        sprite->SetPivot({0.5f, 0.05f});
        sprite->SetSortingOrder(20);
        sprite->SetTexture(CharacterPicture(type, pose));
    }
    auto* animator = model->AddComponent<engine::Animator>();
    animator->SetController(CharacterController());
    model->AddComponent<AnimListener>();
    model->AddComponent<FacingSprite>();
    // The edge-jump label rides above the head.
    auto* bone = GameObject::Create("Bone_Head", model);
    bone->transform().SetLocalPosition({0, kCharacterSize + 0.3f, 0});
    bone->AddComponent<UIAttachBone>()->AttachedUIObj = kEdgeJumpLabel;
}

// The label an edge jump shows above the character (placed by UIAttachBone).
void BuildEdgeJumpLabel(GameObject& root) {
    // A coral back and a white face, as the combo label.
    // Over the run screen's effects (the combo label may sit where the character jumps), under
    // its counters and popups.
    root.AddComponent<ui::UIPanel>()->SetDepth(6);
    struct Layer {
        const char* name;
        float y, outline;
        Color colour;
        int depth;
    };
    for (Layer layer : {Layer{"Label_back", -4, 8, Color::Hex(0xFF7A59), 0},
                        Layer{"Label", 0, 4, Color::White(), 1}}) {
        auto* o = GameObject::Create(layer.name, &root);
        o->transform().SetLocalPosition({0, layer.y, 0});
        auto* label = o->AddComponent<ui::UILabel>();
        label->SetSize(10, 10);
        label->SetFontSize(46);
        label->SetDepth(layer.depth);
        label->SetBold(true);
        label->SetColor(layer.colour);
        label->SetText("EDGE!");
        label->SetEffect(ui::LabelEffect::Outline, ui::style::kOutline,
                         {layer.outline, layer.outline});
    }
    // Never over the combo count: where the head carries it into the combo label, it shows
    // just under that label instead.
    root.AddComponent<content::kit::KeepClear>()->other = []() -> ui::UIWidget* {
        UIManager* screen = UIManager::Instance();
        engine::GameObject* combo = screen ? screen->ComboEffectUI.Get() : nullptr;
        engine::Transform* back = combo ? combo->transform().Find("Label") : nullptr;
        return back ? back->gameObject().GetComponent<ui::UIWidget>() : nullptr;
    };
}

void BuildPlayerObj(GameObject& root) {
    auto* player = root.AddComponent<Player>();
    // Gravity and jump speeds (PlayerStat: 10 up, +4 from an edge) give a 2.5 m hop that clears
    // the next row of blocks (2 m apart) and a 4.9 m edge jump that reaches the row after.
    player->fGravityAccel = 20;
    player->fFallingFowardSpeed = 1.2f;
    player->fYawRotateAngle = 90;
    // A fever flies 24 m (about two chunks) in 2 s before it looks for ground.
    player->fFeverMoveSpeed = 12;
    player->fMaxFeverMoveDistance = 24;
    // The saucer waits inside the right wall with its rider in full view (through the
    // countdown too), crosses in about 5 s, and the left wall pushes the rider off at
    // x < -3.46, before the saucer reaches UFOLimitX.
    player->UFOPosition = {1.75f, -2.4f, -2.0f};
    player->UFOLimitX = -4.2f;
    player->stPlayerLocalBounds = engine::Bounds({0, 0, 0}, {0.6f, 0.7f, 1});

    for (int type = 0; type < kCharacterCount; ++type) MakeModel(root, type);

    auto* tails = MakeTrail(root, "TAILS_EFFECT", Color::Hex(0xFFFFFF, 0.9f), 40, 18);
    tails->SetActive(false);
    auto* galaxy = MakeTrail(root, "FxTailsCat_03", Color::Hex(0xB89BFF), 60, 18);
    galaxy->GetComponent<engine::ParticleSystem>()->Settings().texture =
        content::kit::CachedTexture("run/trail_sparkle", [] {
            return content::art::DrawSparkleEffect(32, Color::Hex(0xD8C8FF));
        });
    galaxy->SetActive(false);
    auto* fever = MakeTrail(root, "FeverTails", Color::Hex(0xFF5FA2), 90, 19);
    auto& fs = fever->GetComponent<engine::ParticleSystem>()->Settings();
    fs.playOnAwake = true;
    fs.startSize = {0.3f, 0.55f};
    fs.startLifetime = {0.4f, 0.7f};
    fs.texture = content::kit::CachedTexture(
        "run/trail_glow", [] { return content::art::DrawGlow(48, Color::Hex(0xFF8FC7)); });
    fs.additive = true;
    fever->SetActive(false);
    player->FeverTails = engine::Ref<GameObject>(fever);

    auto* bound = GameObject::Create("PlayerBound", &root);
    // Out of ray casts: the fever looks for ground below, not for the character itself.
    bound->SetLayer(int(engine::kIgnoreRaycastLayer));
    auto* collider = bound->AddComponent<engine::BoxCollider>();
    collider->SetSize({0.6f, 0.7f, 1});
    collider->SetIsTrigger(true);
}

const content::TemplateRegistration kPlayerObj("PlayerObj", &BuildPlayerObj);
const content::TemplateRegistration kEdgeJumpLabelTemplate(kEdgeJumpLabel, &BuildEdgeJumpLabel);

}  // namespace
