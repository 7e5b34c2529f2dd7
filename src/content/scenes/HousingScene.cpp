// "housing": the player's house in the meadow, seen through a perspective camera that pans
// sideways and zooms in steps; the coin total, the level and the control that buys the next
// level on the screen above it.
#include <memory>
#include <string>

#include "content/ContentRegistry.h"
#include "content/art/BackgroundArt.h"
#include "content/art/HouseArt.h"
#include "content/effects/EffectLayers.h"
#include "content/kit/Kit.h"
#include "content/run/RunArt.h"
#include "engine/Camera.h"
#include "engine/World.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/render/SpriteRenderer.h"
#include "lobby/HousingNames.h"
#include "lobby/UIManagerHousing.h"
#include "lobby/scHousingCamera.h"
#include "ui/EventDelegate.h"
#include "ui/UIButton.h"
#include "ui/UIPanel.h"
#include "ui/UIRoot.h"

namespace {

using namespace content::kit;
using content::art::Icon;
using engine::AnimationClip;
using engine::Color;
using engine::Ease;
using engine::GameObject;
using engine::Vector3;

// World layout: the house stands on the plane z = 0, its frame 7.2 × 5.76 units with the grass
// line near y = -1.6; the camera looks along +z from z = -10.
constexpr float kHouseWidth = 7.2f;
constexpr float kHouseHeight = 5.76f;
constexpr float kHouseBottom = -2.3f;
constexpr int kHouseTexW = 640;
constexpr int kHouseTexH = 512;

// Zoom steps of 2.5 units (z = -10, -7.5, -5); the nearer the camera, the further it may pan.
constexpr float kMaxZoomDistance = 7.5f;
constexpr int kMaxZoomLv = 3;
constexpr float kPanExtent[kMaxZoomLv] = {0.8f, 1.8f, 2.6f};

// The next level's caption per current level (terms).
constexpr const char* kNextTerm[UIManagerHousing::kMaxLevel] = {
    "", "Housing_Next_2", "Housing_Next_3", "Housing_Next_4", "Housing_Next_5"};

GameObject* Sprite(std::string_view name, GameObject* parent, Vector3 at, engine::Vector2 size,
                   engine::TexturePtr texture, int order) {
    auto* o = GameObject::Create(name, parent);
    o->transform().SetLocalPosition(at);
    auto* sprite = o->AddComponent<engine::SpriteRenderer>();
    sprite->SetTexture(std::move(texture));
    sprite->SetSize(size);
    sprite->SetSortingOrder(order);
    return o;
}

GameObject* BuildCamera() {
    auto* object = GameObject::Create("Main Camera");
    object->SetTag("MainCamera");
    object->transform().SetPosition({0, 0, -10});
    auto* camera = object->AddComponent<engine::Camera>();
    camera->SetOrthographic(false);
    camera->SetFieldOfView(68);
    camera->SetNearClipPlane(0.5f);
    camera->SetFarClipPlane(200);
    camera->SetCullingMask(~(1u << ui::kUILayer));
    camera->SetBackgroundColor(Color::Hex(0x7BC86C));
    auto* pan = object->AddComponent<scHousingCamera>();
    pan->MaxZoomDistance = kMaxZoomDistance;
    pan->MaxZoomLv = kMaxZoomLv;
    pan->CurrentZoomLv = 0;
    for (float e : kPanExtent) pan->CamBounds.push_back(engine::Bounds({}, {2 * e, 2, 2}));
    return object;
}

// Sky and hills far behind the house, wide enough for every pan and zoom.
void BuildScenery() {
    auto backdrop =
        CachedTexture("housing/backdrop", [] { return content::art::DrawBackdrop(0, 540, 720); });
    // Its hills (the lower quarter) meet the house's grass line; below them the camera clears
    // to the meadow's green.
    Sprite("Backdrop", nullptr, {0, 8, 30}, {42, 56}, backdrop, -10);
}

// One house stage: its sprite, an idle default state and its level-up pop.
GameObject* BuildStage(GameObject* house, int k) {
    auto texture = CachedLazyTexture("housing/stage_" + std::to_string(k), [k] {
        return content::art::DrawHouseStage(k, kHouseTexW, kHouseTexH);
    });
    GameObject* stage = GameObject::Create("LV_" + std::to_string(k + 1), house);
    auto* sprite = stage->AddComponent<content::run::LazySpriteRenderer>();
    sprite->SetTexture(texture);
    sprite->SetSize({kHouseWidth, kHouseHeight});
    sprite->SetPivot({0.5f, 0});
    sprite->SetSortingOrder(k);
    // At rest a stage is its full size and opaque: a stage shown again in the middle of its
    // pop (two levels bought in quick succession) starts its idle state and settles at once.
    auto idle = Clip("housing_idle");
    idle->Scale("", {{0, {1, 1, 1}}}).Alpha("", {{0, 1}});
    auto pop = Clip(housing_names::LevelUpState(k + 1));
    pop->Scale("", {{0, {1.0f, 0.2f, 1}, Ease::EaseOut},
                    {0.25f, {0.92f, 1.15f, 1}, Ease::EaseInOut},
                    {0.42f, {1.06f, 0.94f, 1}, Ease::EaseInOut},
                    {0.6f, {1, 1, 1}}})
        .Alpha("", {{0, 0.3f}, {0.2f, 1}});
    Animate(stage, {idle, pop});
    return stage;
}

// The level-up burst: grows, turns and fades, then hides itself.
GameObject* BuildEffect(GameObject* house, int k) {
    auto texture =
        CachedLazyTexture("housing/burst", [] { return content::art::DrawLevelUpBurst(384); });
    GameObject* fx = GameObject::Create("LV_F" + std::to_string(k + 1), house);
    fx->transform().SetLocalPosition({0, kHouseHeight * 0.5f, -0.5f});
    auto* sprite = fx->AddComponent<content::run::LazySpriteRenderer>();
    sprite->SetTexture(texture);
    sprite->SetSize({7, 7});
    sprite->SetSortingOrder(10);
    sprite->SetAdditive(true);
    auto burst = Clip("housing_fx");
    burst->UniformScale("", {{0, 0.3f, Ease::EaseOut}, {0.5f, 1.2f}, {1.1f, 1.5f}})
        .RotationZ("", {{0, 0}, {1.1f, 40}})
        .Alpha("", {{0, 0.75f}, {0.5f, 0.75f}, {1.1f, 0}})
        .Active("", {{0, true}, {1.1f, false}});
    Animate(fx, {burst});
    fx->SetActive(false);
    return fx;
}

void BuildHouse(UIManagerHousing* housing) {
    GameObject* house = GameObject::Create("House");
    house->transform().SetPosition({0, kHouseBottom, 0});
    for (int k = 0; k < UIManagerHousing::kMaxLevel; ++k) {
        housing->LV[k] = engine::Ref<GameObject>(BuildStage(house, k));
        if (k > 0) {
            housing->LV[k]->SetActive(false);
            housing->LV_F[k] = engine::Ref<GameObject>(BuildEffect(house, k));
        }
    }
}

void BuildTopBar(GameObject* root, UIManagerHousing* housing) {
    IconButton("Btn_Back", root, -290, 560, 96, Icon::ArrowLeft, ButtonStyle::Secondary, {},
               Call(housing, std::string(housing_names::kBackToLobby)));
    Localize(Hero("Label_Title", root, 0, 578, "My House", 46), "Housing_Title");
    Hero(housing_names::kLevelLabel, root, 0, 524, "Lv. 1", 32, Color::Hex(0xFFE58A), 3);
    Pill("Coin_Box", root, 240, 560, 200, 76, look::kPanel);
    IconPicture("Icon_Coin", root, 172, 560, 58, Icon::Coin)->SetDepth(2);
    // Right of the icon; a large total shrinks rather than run into it.
    ui::UILabel* coins =
        Label(housing_names::kCoinNum, root, 272, 558, "0", 36, look::kText, {.bold = true});
    coins->SetOverflow(ui::Overflow::ShrinkToLine);
    coins->SetSize(118, 56);
    coins->SetDepth(2);
}

void BuildZoomControls(GameObject* root, GameObject* camera) {
    auto* pan = camera->GetComponent<scHousingCamera>();
    IconButton("Btn_ZoomIn", root, 292, 160, 92, Icon::Plus, ButtonStyle::Secondary, {},
               Call(pan, "ZoomIn"));
    IconButton("Btn_ZoomOut", root, 292, 40, 92, Icon::Minus, ButtonStyle::Secondary, {},
               Call(pan, "ZoomOut"));
}

void BuildUpgradeArea(GameObject* root, UIManagerHousing* housing) {
    // Under the buy area, so it shows once the area is hidden at the last level.
    Panel("Housing_Complete", root, 0, -500, 640, 190)->SetDepth(0);
    Term("Label_Complete", root, 0, -470, "Housing_Complete", 36, look::kText, {.bold = true})
        ->SetDepth(1);
    IconPicture("Icon_Complete", root, 0, -545, 70, Icon::Star)->SetDepth(1);

    // Opaque, so the finished-house note under it never shows through.
    ui::UISprite* panel = Rounded(housing_names::kUpgradeArea, root, 0, -480, 660, 250,
                                  Color::White(), look::kPanelRadius, true);
    panel->SetDepth(4);
    panel->SetRaycastTarget(true);
    GameObject* area = &panel->gameObject();
    for (int n = 1; n < UIManagerHousing::kMaxLevel; ++n) {
        engine::Ref<UIManagerHousing> target(housing);
        GameObject* buy =
            Button(housing_names::LevelButton(n), area, 0, -50, 440, 112, ButtonStyle::Primary,
                   {.text = "Build", .term = "Housing_Build", .size = 40}, [target, n] {
                       if (auto* h = target.Get()) h->ProcessLevelUp(n);
                   });
        buy->GetComponent<ui::UIWidget>()->SetDepth(5);
        ui::UILabel* caption = ButtonCaption(buy);
        caption->transform().SetLocalPosition({-80, 2, 0});
        caption->SetDepth(7);
        IconPicture("Icon_Coin", buy, 22, 0, 54, Icon::Coin)->SetDepth(7);
        Hero("Label_Price", buy, 112, 2, std::to_string(UIManagerHousing::PriceOfNextLevel(n)), 40)
            ->SetDepth(7);
        Term("Label_Next", buy, 0, 112, kNextTerm[n], 30, look::kText, {.bold = true})->SetDepth(7);
        buy->SetActive(false);
    }
}

void BuildHousing() {
    GameObject* camera = BuildCamera();
    BuildScenery();

    ui::UIRoot* uiRoot = ui::UIRoot::Create("UI Root");
    GameObject* root = &uiRoot->gameObject();
    content::effects::AddUIRoot(*uiRoot);
    auto* housing = root->AddComponent<UIManagerHousing>();
    BuildHouse(housing);
    BuildTopBar(root, housing);
    BuildZoomControls(root, camera);
    BuildUpgradeArea(root, housing);
    UseUILayer(root);
}

const content::SceneRegistration kScene(std::string(housing_names::kScene), &BuildHousing);

}  // namespace
