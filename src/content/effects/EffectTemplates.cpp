// The game's effects. Stage side ("Effects/..."): particle systems seen by an out-of-camera
// stage's perspective camera, sized for depth 10 (an effect following a UI object of scale 1),
// where one world unit is about 110 screen pixels. UI side ("UIPrefab/Fx_..."): the objects the
// game puts on its UI; each shows a stage effect or emits 2D sparkles, then goes back to the
// pool. Warm whites and golds, short and soft: a reward, not a flash.
#include "content/ContentRegistry.h"
#include "content/art/ItemArt.h"
#include "content/effects/RevealGlint.h"
#include "content/kit/LazyTexture.h"
#include "effects/GameFx.h"
#include "effects/scFxAutoReturn.h"
#include "effects/scFxFromGlintOutCam.h"
#include "effects/scOutCameraController.h"
#include "effects/scParticleGenerator.h"
#include "engine/particles/ParticleSystem.h"
#include "runtime/scResetAllTweensWhenRecycled.h"
#include "runtime/scVelocity.h"
#include "ui/TweenAlpha.h"
#include "ui/TweenScale.h"
#include "ui/UITexture.h"

namespace {

using content::effects::RevealGlint;
using engine::Color;
using engine::GameObject;
using engine::ParticleSettings;

engine::TexturePtr Sparkle() {
    return content::kit::CachedTexture(
        "fx/sparkle", [] { return content::art::DrawSparkleEffect(64, Color::White()); });
}
engine::TexturePtr Glow() {
    return content::kit::CachedTexture("fx/glow",
                                       [] { return content::art::DrawGlow(64, Color::White()); });
}

// A one-shot burst: everything at time 0, then the particles fade out.
ParticleSettings& OneShot(engine::ParticleSystem& p, int count, float duration, bool additive) {
    ParticleSettings& s = p.Settings();
    s.looping = false;
    s.duration = duration;
    s.rateOverTime = 0;
    s.bursts = {{0, count}};
    s.additive = additive;
    s.effectRandom = true;
    s.useUnscaledTime = true;  // effects play on through a pause's frozen time scale
    return s;
}

// A soft round flash behind the sparkles.
void Flash(GameObject& root, engine::Vector3 at, float size, Color color, float lifetime,
           bool additive) {
    GameObject* o = GameObject::Create("Flash", &root);
    o->transform().SetLocalPosition(at);
    auto* p = o->AddComponent<engine::ParticleSystem>();
    ParticleSettings& s = OneShot(*p, 1, lifetime, additive);
    s.shape = engine::ParticleShape::Point;
    s.startSpeed = 0;
    s.startLifetime = lifetime;
    s.startSize = size;
    s.startColor = color;
    s.sizeOverLifetimeStart = 0.5f;
    s.sizeOverLifetimeEnd = 1.3f;
    s.colorOverLifetimeEnd = Color(1, 1, 1, 0);
    s.texture = Glow();
}

struct Sparks {
    int count;
    engine::MinMaxFloat speed, lifetime, size;
    engine::MinMaxColor color;
    float radius = 0.15f;
    float gravity = 0;
    bool additive = false;
};

void SparkRing(GameObject& root, engine::Vector3 at, const Sparks& k) {
    GameObject* o = GameObject::Create("Sparks", &root);
    o->transform().SetLocalPosition(at);
    auto* p = o->AddComponent<engine::ParticleSystem>();
    ParticleSettings& s = OneShot(*p, k.count, k.lifetime.max, k.additive);
    s.shape = engine::ParticleShape::Circle;
    s.radius = k.radius;
    s.startSpeed = k.speed;
    s.startLifetime = k.lifetime;
    s.startSize = k.size;
    s.startColor = k.color;
    s.startRotation = {0, 90};
    s.angularVelocity = {-160, 160};
    s.gravityModifier = k.gravity;
    s.sizeOverLifetimeStart = 1;
    s.sizeOverLifetimeEnd = 0.2f;
    s.colorOverLifetimeEnd = Color(1, 1, 1, 0);
    s.texture = Sparkle();
}

// Golden sparkles bursting from both ends of the combo label (about 1.7 units from its
// centre at depth 10), framing the number rather than covering it.
void BuildEdgeGlint(GameObject& root) {
    const Sparks sparks{7,
                        {0.8f, 1.8f},
                        {0.3f, 0.5f},
                        {0.22f, 0.42f},
                        {Color::Hex(0xFFE37A), Color::Hex(0xFFB23F)}};
    for (float side : {-1.0f, 1.0f}) {
        SparkRing(root, {side * 1.75f, 0.1f, 0}, sparks);
        Flash(root, {side * 1.75f, 0.1f, 0}, 0.9f, Color::Hex(0xFFD66B, 0.5f), 0.25f, false);
    }
    root.AddComponent<scFxAutoReturn>();
}

// Light bursting out of the fever shout: added to the screen, warm, about half a second.
void BuildFeverBurst(GameObject& root) {
    SparkRing(root, {0, 0, 0},
              {30,
               {2.2f, 4.0f},
               {0.45f, 0.75f},
               {0.35f, 0.7f},
               {Color::Hex(0xFFF0A0), Color::Hex(0xFF8F6B)},
               0.6f,
               0.05f,
               true});
    Flash(root, {0, 0, 0}, 3.6f, Color::Hex(0xFFB347, 0.45f), 0.4f, true);
    root.AddComponent<scFxAutoReturn>();
}

// A prize revealed: white and gold sparkles bursting out of a soft flash, added light in front
// of the whole UI (popups included), about two thirds of a second.
void BuildRevealGlint(GameObject& root) {
    SparkRing(root, {0, 0, 0},
              {26,
               {1.8f, 3.4f},
               {0.4f, 0.7f},
               {0.25f, 0.55f},
               {Color::Hex(0xFFFFFF), Color::Hex(0xFFE37A)},
               0.4f,
               0.0f,
               true});
    Flash(root, {0, 0, 0}, 3.2f, Color::Hex(0xFFF3C0, 0.55f), 0.4f, true);
    root.AddComponent<scFxAutoReturn>();
}

// A UI object showing a stage effect through a layer of the front panel.
template <class Fx>
void StageEffect(GameObject& root, std::string_view stageTemplate) {
    root.AddComponent<scOutCameraController>();
    root.AddComponent<Fx>()->InitOnlyFirstTime(stageTemplate);
}

// One 2D sparkle of a pickup: flies out, shrinks and fades.
void Spark2D(GameObject& root, Color color, float size) {
    auto* t = root.AddComponent<ui::UITexture>();
    t->SetMainTexture(Sparkle());
    t->SetSize(size, size);
    t->SetColor(color);
    t->SetDepth(40);
    auto* fade = root.AddComponent<ui::TweenAlpha>();
    fade->SetFrom(1);
    fade->SetTo(0);
    fade->SetDuration(0.45f);
    fade->SetMethod(ui::UITweener::Method::EaseIn);
    fade->SetIgnoreTimeScale(true);
    auto* shrink = root.AddComponent<ui::TweenScale>();
    shrink->SetFrom({1, 1, 1});
    shrink->SetTo({0.3f, 0.3f, 1});
    shrink->SetDuration(0.45f);
    shrink->SetIgnoreTimeScale(true);
    root.AddComponent<Vesk::scVelocity>();
    root.AddComponent<Vesk::scResetAllTweensWhenRecycled>();
    root.AddComponent<scFxAutoReturn>()->Lifetime = 0.48f;
}

// A single burst of 2D sparkles around the pickup, then back to the pool.
void PickupSparkles(GameObject& root, const char* spark) {
    auto* g = root.AddComponent<scParticleGenerator>();
    g->GeneratingPrefab = spark;
    g->MinNumberOfParticlesOneTime = 7;
    g->MaxNumberOfParticlesOneTime = 7;
    g->ParticleGenerateMaxCount = 7;
    g->GenerateMinRadius = 6;
    g->GenerateMaxRadius = 20;
    g->MinVelo = {150, 0};
    g->MaxVelo = {230, 0};
    g->MinAccel = {0, -260};
    g->MaxAccel = {0, -160};
    g->ParticleMovesOnlyOuter = true;
}

const content::TemplateRegistration kEdgeGlint("Effects/EdgeGlint", &BuildEdgeGlint);
const content::TemplateRegistration kFeverBurst("Effects/FeverBurst", &BuildFeverBurst);
const content::TemplateRegistration kUiEdgeGlint(std::string(GameFx::kEdgeGlint),
                                                 [](GameObject& root) {
                                                     // Gold reads on every sky as paint; added
                                                     // light would whiten on the pale themes.
                                                     StageEffect<scFxFromGlintOutCam_Normal>(
                                                         root, "Effects/EdgeGlint");
                                                 });
const content::TemplateRegistration kUiFeverBurst(std::string(GameFx::kFeverBurst),
                                                  [](GameObject& root) {
                                                      StageEffect<scFxFromGlintOutCam_Additive>(
                                                          root, "Effects/FeverBurst");
                                                  });
const content::TemplateRegistration kRevealGlint(std::string(RevealGlint::kStageTemplate),
                                                 &BuildRevealGlint);
const content::TemplateRegistration kUiRevealGlint(
    std::string(RevealGlint::kTemplate), [](GameObject& root) {
        StageEffect<scFxFromGlintOutCam_Additive_FrontOfUI>(root, RevealGlint::kStageTemplate);
    });
const content::TemplateRegistration kCoinSpark("UIPrefab/Fx_Spark_Coin", [](GameObject& root) {
    Spark2D(root, Color::Hex(0xFFC93C), 36);
});
const content::TemplateRegistration kMacaronSpark("UIPrefab/Fx_Spark_Macaron",
                                                  [](GameObject& root) {
                                                      Spark2D(root, Color::Hex(0xFF8FC7), 36);
                                                  });
const content::TemplateRegistration kCoinSparkle(std::string(GameFx::kCoinSparkle),
                                                 [](GameObject& root) {
                                                     PickupSparkles(root, "UIPrefab/Fx_Spark_Coin");
                                                 });
const content::TemplateRegistration kMacaronSparkle(std::string(GameFx::kMacaronSparkle),
                                                    [](GameObject& root) {
                                                        PickupSparkles(root,
                                                                       "UIPrefab/Fx_Spark_Macaron");
                                                    });

}  // namespace
