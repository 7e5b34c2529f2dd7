// The lobby's character list: the entry template "UIPrefab/List_Character" and the 26 live
// preview scenes under "RenderedSceneLobby", each rendering into its own small render texture.
#include "content/lobby/LobyRoster.h"

#include <memory>
#include <string>

#include "content/ContentRegistry.h"
#include "content/art/CharacterArt.h"
#include "content/art/ItemArt.h"
#include "content/art/LobbyArt.h"
#include "content/kit/Kit.h"
#include "content/run/RunArt.h"
#include "engine/Camera.h"
#include "engine/Resources.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "lobby/ListCharacter.h"
#include "lobby/LobyNames.h"
#include "ui/UICenterOnChild.h"
#include "ui/UIGrid.h"
#include "ui/UILocalize.h"
#include "ui/UIPanel.h"
#include "ui/UIRoot.h"
#include "ui/UIScrollView.h"
#include "ui/UIStyle.h"

namespace content::lobby {

namespace {

using namespace content::kit;
using engine::AnimationClip;
using engine::Color;
using engine::Ease;
using engine::GameObject;

// The previews share one layer, so distance alone keeps them out of each other's pictures: a
// camera of size 0.78 sees far less than the ten units to its neighbour.
constexpr float kPreviewSpacing = 10;   // world units between preview scenes
constexpr float kPreviewOrigin = 1000;  // far from anything the lobby camera looks at
// A character fills about 160 of the preview's 224 pixels.
constexpr int kCharacterPixels = 160;

std::shared_ptr<AnimationClip> NewClip(const char* name, bool loop = false) {
    return Clip(name, loop);
}

// "Idle" breathes; "Loby" (the centred character) hops happily.
engine::AnimatorControllerPtr PreviewController() {
    // Built on the first call and then shared by the Animator of each preview model, so a change
    // here reaches every character. Clip paths are relative to that model: "" is the model itself,
    // "Idle" and "Jump" are its two pictures.
    static engine::AnimatorControllerPtr controller = [] {
        // The flat PositionY track and the two Active tracks undo the hop: a model that leaves
        // "Loby" in mid-air is put back on the ground with the standing picture.
        auto idle = NewClip("Idle", true);
        idle->Scale("", {{0, {1, 1, 1}, Ease::EaseInOut},
                         {0.8f, {1.03f, 0.97f, 1}, Ease::EaseInOut},
                         {1.6f, {1, 1, 1}}})
            .PositionY("", {{0, 0}, {1.6f, 0}})
            .Active("Idle", {{0, true}})
            .Active("Jump", {{0, false}});
        // One loop lasts 1.1 seconds: the model rises to 0.32 at 0.3 s, lands at 0.6 s, squashes
        // at 0.62 s and then stands until the restart. The pictures swap at 0.6 s, so the
        // stretched one shows just while it is airborne.
        auto hop = NewClip("Loby", true);
        hop->PositionY("",
                       {{0, 0, Ease::EaseOut}, {0.3f, 0.32f, Ease::EaseIn}, {0.6f, 0}, {1.1f, 0}})
            .Scale("", {{0, {1.08f, 0.92f, 1}, Ease::EaseOut},
                        {0.12f, {0.94f, 1.07f, 1}},
                        {0.55f, {1, 1, 1}},
                        {0.62f, {1.08f, 0.92f, 1}, Ease::EaseOut},
                        {0.75f, {1, 1, 1}},
                        {1.1f, {1, 1, 1}}})
            .Active("Idle", {{0, false}, {0.6f, true}})
            .Active("Jump", {{0, true}, {0.6f, false}});
        auto c = std::make_shared<engine::AnimatorController>();
        c->AddState("Idle", idle);
        c->AddState("Loby", hop);
        return c;
    }();
    return controller;
}

engine::RenderTexturePtr PreviewTarget(ELobyCharacterType type) {
    // One texture per character for the whole process: every lobby visit renders into the same.
    std::string name = ListCharacter::RenderTargetName(type);
    auto texture = engine::Resources::GetTexture(name);
    // The kind is checked before the cast. An ordinary texture under this name is passed over, and
    // a new render texture is registered under the same name.
    if (texture && texture->IsRenderTexture())
        return std::static_pointer_cast<engine::RenderTexture>(texture);
    auto target =
        std::make_shared<engine::RenderTexture>(name, kPreviewTextureSize, kPreviewTextureSize);
    engine::Resources::AddTexture(name, target);
    return target;
}

void MakePreviewScene(GameObject* scenes, ELobyCharacterType type) {
    int t = int(type);
    std::string typeName(ToString(type));
    GameObject* scene = GameObject::Create(loby_names::PreviewScene(typeName), scenes);
    // Character 3, for instance, stands at local x 30, which is world x 1030 under the root that
    // BuildPreviewScenes places.
    scene->transform().SetLocalPosition({kPreviewSpacing * float(t), 0, 0});
    scene->SetActive(false);  // the list switches on the previews it shows

    // The Animator sits on this object, so the child names "Idle" and "Jump" must match the paths
    // in PreviewController's clips, or the pictures would not switch.
    GameObject* model = GameObject::Create(typeName, scene);
    for (auto [child, pose] : {std::pair{"Idle", content::art::CharacterPose::Idle},
                               std::pair{"Jump", content::art::CharacterPose::JumpStretch}}) {
        GameObject* picture = GameObject::Create(child, model);
        // With its pivot 5% up, the 1.1 unit picture reaches from about -0.655 to 0.445 at rest,
        // which leaves headroom below the camera's upper edge at 0.78 for the 0.32 hop.
        picture->transform().SetLocalPosition({0, -0.6f, 0});
        auto* sprite = picture->AddComponent<content::run::LazySpriteRenderer>();
        sprite->SetSize({1.1f, 1.1f});
        sprite->SetPivot({0.5f, 0.05f});
        sprite->SetSortingOrder(2);
        // The key holds both character and pose, so no two pictures share a cache entry. The
        // lambda captures by value because the drawing may run after this function has returned.
        sprite->SetTexture(content::kit::CachedLazyTexture(
            "lobby/character/" + typeName + "/" + child,
            // A named copy: clang before 16 cannot capture a structured binding.
            [t, p = pose] { return content::art::DrawCharacter(t, p, kCharacterPixels); }));
    }
    model->AddComponent<engine::Animator>()->SetController(PreviewController());

    GameObject* stage = GameObject::Create("Stage", scene);
    stage->transform().SetLocalPosition({0, 0, 1});
    auto* backdrop = stage->AddComponent<content::run::LazySpriteRenderer>();
    backdrop->SetSize({1.6f, 1.6f});
    backdrop->SetSortingOrder(0);
    // Characters whose numbers leave the same remainder by 8, such as 1, 9 and 17, share one
    // cached backdrop.
    backdrop->SetTexture(content::kit::CachedLazyTexture(
        "lobby/preview_stage/" + std::to_string(t % 8),
        [t] { return content::art::DrawPreviewStage(kPreviewTextureSize, t); }));

    GameObject* cameraObject = GameObject::Create("PreviewCamera", scene);
    cameraObject->transform().SetLocalPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    // Half the visible height, so the view is 1.56 units, just inside the 1.6 unit backdrop. At
    // 224 pixels that gives about 144 pixels a unit, and the 1.1 unit character comes to about
    // 158, hence kCharacterPixels.
    camera->SetOrthographicSize(0.78f);
    camera->SetCullingMask(1u << kPreviewLayer);
    camera->SetBackgroundColor(Color::Hex(0xE8F6FF));
    camera->SetTargetTexture(PreviewTarget(type));
    // The idle bob reads the same at 30 frames a second, at half the cost of a still lobby.
    camera->SetDrawEvery(2);
    // Must come after the children are created: the camera's mask admits this layer alone, so an
    // object added later would stay out of the picture.
    scene->SetLayerRecursively(kPreviewLayer);
}

// The entry overshoots to 0.95 and settles at 0.9, while the arrow drops from 222 to 210, the
// height at which BuildListCharacter places its holder.
std::shared_ptr<const AnimationClip> SelectClip() {
    auto clip = NewClip("Lobby_Select_ANI");
    clip->UniformScale("",
                       {{0, 0.8f, Ease::EaseOut}, {0.16f, 0.95f, Ease::EaseInOut}, {0.3f, 0.9f}});
    clip->PositionY(std::string(loby_names::kEntryArrow), {{0, 222, Ease::EaseInOut}, {0.3f, 210}});
    return clip;
}

// Runs from 0.9 to 0.8, the end and start scales of SelectClip, so selecting and deselecting join
// without a jump. Change the two clips together.
std::shared_ptr<const AnimationClip> NoneSelectClip() {
    auto clip = NewClip("Lobby_NoneSelect_ANI");
    clip->UniformScale("", {{0, 0.9f, Ease::EaseOut}, {0.2f, 0.8f}});
    return clip;
}

// Moves the inner "Arrow" picture, whereas SelectClip moves the holder around it. On separate
// objects the two height animations add up instead of overwriting each other.
std::shared_ptr<const AnimationClip> ArrowBob() {
    auto clip = NewClip("Bob", true);
    clip->PositionY("", {{0, 0, Ease::EaseInOut}, {0.45f, 10, Ease::EaseInOut}, {0.9f, 0}});
    return clip;
}

void BuildListCharacter(GameObject& root) {
    auto* entry = root.AddComponent<ListCharacter>();
    (void)entry;
    auto* hit = root.AddComponent<ui::UIWidget>();
    hit->SetSize(250, 380);

    ui::UISprite* card = Rounded("Card", &root, 0, 0, 250, 370, Color::White(), 30, true);
    card->SetOutline(4, Color::Hex(0xFFFFFF));
    auto* view = Node("UITexture", &root, 0, 34)->AddComponent<ui::UITexture>();
    view->SetSize(222, 222);
    view->SetDepth(1);
    // A frame over the preview's edge makes it read as a window into the character's stage.
    ui::UISprite* frame = Rounded("Frame", &root, 0, 34, 230, 230, Color::Clear(), 22, false);
    frame->SetOutline(6, Color::White());
    frame->SetDepth(2);

    ui::UILabel* name =
        Label(loby_names::kEntryName, &root, 0, -128, "", 34, look::kText, {.bold = true});
    name->SetOverflow(ui::Overflow::ShrinkContent);
    name->SetSize(226, 46);
    name->SetDepth(3);
    name->gameObject().AddComponent<ui::UILocalize>();

    GameObject* arrowHolder = Node(loby_names::kEntryArrow, &root, 0, 210);
    ui::UITexture* arrow = Picture("Arrow", arrowHolder, 0, 0, 64, 64, "lobby/select_arrow",
                                   [] { return content::art::DrawSelectArrow(96); });
    arrow->SetDepth(4);
    Animate(&arrow->gameObject(), {ArrowBob()});
    arrowHolder->SetActive(false);

    GameObject* lock = Node(loby_names::kEntryLock, &root, 0, 0);
    ui::UISprite* veil =
        Rounded("Veil", lock, 0, 0, 250, 370, Color::Hex(0x2A2D45, 0.62f), 30, false);
    veil->SetDepth(5);
    // Lets a tap pass through the veil to the entry, so a locked character can still be picked.
    veil->SetRaycastTarget(false);
    IconPicture("Icon_Lock", lock, 0, 60, 110, content::art::Icon::Lock)->SetDepth(6);
    GameObject* coinRoute = Node(loby_names::kLockCoinRoute, lock, 0, -40);
    IconPicture("Icon_Coin", coinRoute, -60, 0, 46, content::art::Icon::Coin)->SetDepth(6);
    Term("Label_Buy", coinRoute, 14, 0, "Loby_Route_Coin", 28, Color::White(), {.bold = true})
        ->SetDepth(6);
    // Sits on the same spot as the coin route, so the two must not show together. The template
    // starts with the coin route on and this one off.
    GameObject* otherRoute = Node(loby_names::kLockOtherRoute, lock, 0, -40);
    ui::UISprite* pill = Rounded("Pill", otherRoute, 0, 0, 200, 54, look::kGold, 27, false);
    pill->SetDepth(6);
    ui::UILabel* route = Label(loby_names::kLockOtherRouteLabel, otherRoute, 0, 1, "", 28,
                               look::kOutline, {.bold = true});
    route->SetDepth(7);
    route->SetOverflow(ui::Overflow::ShrinkContent);
    route->SetSize(186, 44);
    route->gameObject().AddComponent<ui::UILocalize>();
    otherRoute->SetActive(false);
    lock->SetActive(false);

    Animate(&root, {NoneSelectClip(), SelectClip()});
}

const content::TemplateRegistration kListCharacter("UIPrefab/List_Character", &BuildListCharacter);

}  // namespace

GameObject* BuildPreviewScenes() {
    GameObject* scenes = GameObject::Create(loby_names::kPreviewScenes);
    scenes->transform().SetPosition({kPreviewOrigin, kPreviewOrigin, 0});
    // Relies on the enum values running from 0 to kCharacterCount - 1 without gaps.
    for (int i = 0; i < kCharacterCount; ++i) MakePreviewScene(scenes, ELobyCharacterType(i));
    return scenes;
}

GameObject* BuildCharacterScroll(GameObject* parent, float y) {
    GameObject* scroll = Node("ChracterScroll", parent, 0, y);
    auto* panel = scroll->AddComponent<ui::UIPanel>();
    panel->SetDepth(1);
    panel->SetClipping(ui::Clipping::Clip);
    panel->SetClipRegion({0, 0}, {ui::UIRoot::kWidth, 470});
    auto* view = scroll->AddComponent<ui::UIScrollView>();
    view->SetMovement(ui::UIScrollView::Movement::Horizontal);
    GameObject* grid = Node(loby_names::kGrid, scroll, 0, 0);
    auto* layout = grid->AddComponent<ui::UIGrid>();
    // Cells are narrower than the 250 unit card because entries are shown scaled down: 225 wide
    // when selected and 200 otherwise, which leaves a gap of 17.5 between neighbours 230 apart.
    layout->SetCellSize(kEntrySpacing, 400);
    layout->SetPivot(ui::Pivot::Left);
    grid->AddComponent<ui::UICenterOnChild>()->SetSpringStrength(10);
    return scroll;
}

}  // namespace content::lobby
