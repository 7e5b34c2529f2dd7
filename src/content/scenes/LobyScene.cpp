// The lobby scene "Loby": the screen between runs. The main screen is built here; its popups
// and panels in content/lobby/LobyPopups.cpp, the character list in content/lobby/LobyRoster.cpp,
// and other screens add their parts through content/lobby/LobbyParts.h.
#include <string>

#include "content/ContentRegistry.h"
#include "content/art/BackgroundArt.h"
#include "content/art/ItemArt.h"
#include "content/art/LobbyArt.h"
#include "content/art/UiArt.h"
#include "content/effects/EffectLayers.h"
#include "content/kit/Kit.h"
#include "content/lobby/LobbyParts.h"
#include "content/lobby/LobyRoster.h"
#include "content/lobby/LobyScreens.h"
#include "engine/Behaviour.h"
#include "engine/Camera.h"
#include "engine/World.h"
#include "engine/animation/AnimationClip.h"
#include "lobby/LobyNames.h"
#include "lobby/RunHistory.h"
#include "lobby/UIManagerLobby.h"
#include "online/device/scPermission.h"
#include "run/RewardManager.h"
#include "ui/Localization.h"
#include "ui/UILocalize.h"
#include "ui/UIPanel.h"
#include "ui/UIRoot.h"
#include "ui/UIStyle.h"

namespace content::lobby {

using namespace content::kit;
using content::art::Icon;
using engine::Color;
using engine::GameObject;

namespace {

// Shows the bonus box's "ready" cue whenever its refill timer is hidden (the box can be
// opened): the timer is the controller's, the cue only follows it.
class ReadyCue : public engine::Behaviour {
public:
    engine::Ref<GameObject> timer, cue;
    void LateUpdate() override {
        GameObject* t = timer.Get();
        GameObject* c = cue.Get();
        if (!t || !c) return;
        bool ready = !t->ActiveSelf();
        if (c->ActiveSelf() != ready) c->SetActive(ready);
    }
};

// The centre plate's texts are composed by the controller (name, "Jump LV · Speed LV"), not
// terms: after a language switch it composes them again.
class FollowLanguage : public engine::Behaviour {
public:
    engine::Ref<UIManagerLobby> lobby;
    void Start() override { seen_ = ui::Localization::Version(); }
    void LateUpdate() override {
        if (ui::Localization::Version() == seen_) return;
        seen_ = ui::Localization::Version();
        if (UIManagerLobby* l = lobby.Get()) l->RefreshCenterInfo();
    }

private:
    uint64_t seen_ = 0;
};

// Layout rows (reference pixels, origin at the screen centre, y up).
constexpr float kTopBarY = 580;
constexpr float kTitleY = 478;
constexpr float kPresentBoxY = 350;
constexpr float kListY = 30;
constexpr float kInfoY = -232;
constexpr float kActionY = -352;
constexpr float kIconRowY = -482;
constexpr float kCloudY = -592;

void BuildTopBar(LobbyBuild& b, UIManagerLobby* lobby) {
    GameObject* bar = Node("TopBar", b.uiRoot, 0, kTopBarY);
    Pill("Coin_Pill", bar, -200, 0, 250, 72);
    IconPicture("Icon_Coin", bar, -292, 2, 70, Icon::Coin)->SetDepth(2);
    // The total sits in the pill right of the icon; a large one shrinks instead of running
    // into the icon.
    ui::UILabel* coins = Hero("Label_TotalCoin", bar, -164, 0, "0", 40, Color::White(), 4);
    coins->SetOverflow(ui::Overflow::ShrinkToLine);
    coins->SetSize(156, 60);
    coins->SetDepth(2);
    lobby->TotalCoin = engine::Ref<ui::UILabel>(coins);

    IconButton("Btn_Option", bar, 298, 0, 84, Icon::Settings, ButtonStyle::Secondary, {},
               Call(lobby, "ShowOption"));
    b.achievementSlot = Node("AchievementSlot", bar, 196, 0);
}

void BuildTitle(LobbyBuild& b) {
    Localize(Hero("Title", b.uiRoot, 0, kTitleY, "Combo Climb", 66, Color::White(), 6),
             "Loby_Title");
}

void BuildCenterInfo(LobbyBuild& b, UIManagerLobby* lobby) {
    GameObject* info = Node("CenterInfo", b.uiRoot, 0, kInfoY);
    info->AddComponent<FollowLanguage>()->lobby = engine::Ref<UIManagerLobby>(lobby);
    Rounded("Plate", info, 0, 0, 470, 96, look::kPanel, 48, true);
    ui::UILabel* name =
        Label(loby_names::kCenterName, info, 0, 16, "", 38, look::kText, {.bold = true});
    name->SetDepth(2);
    name->gameObject().AddComponent<ui::UILocalize>();
    ui::UILabel* levels =
        Label(loby_names::kCenterLevels, info, 0, -24, "", 24, look::kMuted, {.bold = true});
    levels->SetDepth(2);
    // Arrows for a mouse or a quick tap either side of the name plate, clear of the list's side
    // cards.
    GameObject* arrows = Node("ListArrows", b.uiRoot, 0, kInfoY);
    arrows->AddComponent<ui::UIPanel>()->SetDepth(2);
    IconButton("Btn_ScrollLeft", arrows, -294, 0, 72, Icon::ArrowLeft, ButtonStyle::Plain, {},
               Call(lobby, "ScrollLeft"));
    IconButton("Btn_ScrollRight", arrows, 294, 0, 72, Icon::ArrowRight, ButtonStyle::Plain, {},
               Call(lobby, "ScrollRight"));
}

void BuildActions(LobbyBuild& b, UIManagerLobby* lobby) {
    GameObject* row = Node("Actions", b.uiRoot, 0, kActionY);
    Button("Btn_Upgrade", row, -196, 0, 260, 112, ButtonStyle::Secondary,
           {.text = "UPGRADE", .term = "Loby_Upgrade"}, Call(lobby, "OpenLobbyUpgradeForCenter"));
    Button(loby_names::kStartButton, row, 134, 0, 360, 128, ButtonStyle::Primary,
           {.text = "PLAY", .term = "Loby_Play", .size = 56}, Call(lobby, "GoToJump"));
}

// A round control with a picture and a caption under it.
GameObject* PictureButton(std::string_view name, GameObject* parent, float x, const char* texture,
                          std::function<engine::Image()> draw, const char* term, Click click,
                          ButtonStyle style = ButtonStyle::Plain) {
    GameObject* button =
        IconButton(name, parent, x, 0, 104, Icon::Star, style, {}, std::move(click));
    if (auto* icon = button->transform().Find("Icon")) {
        if (auto* t = icon->gameObject().GetComponent<ui::UITexture>())
            t->SetMainTexture(CachedTexture(texture, draw));
        icon->gameObject().GetComponent<ui::UIWidget>()->SetSize(78, 78);
    }
    ui::UILabel* caption =
        Term("Caption", button, 0, -74, term, look::kSmallSize, Color::White(), {.bold = true});
    caption->SetEffect(ui::LabelEffect::Outline, look::kOutline, {3, 3});
    return button;
}

void BuildIconRow(LobbyBuild& b, UIManagerLobby* lobby) {
    GameObject* row = Node("IconRow", b.uiRoot, 0, kIconRowY);
    // Five round controls, 136 apart.
    PictureButton(
        "Btn_Housing", row, -272, "lobby/house_icon",
        [] { return content::art::DrawHouseIcon(128); }, "Loby_Housing",
        Call(lobby, "GoToHousing"));
    PictureButton(
        "Btn_LeaderBoard", row, -136, "ui/icon/Leaderboard",
        [] { return content::art::DrawIcon(Icon::Leaderboard, 96); }, "Loby_Ranking",
        Call(lobby, "OnShowLeaderBoard"));
    PictureButton(
        "Btn_GSAchievement", row, 0, "ui/icon/Trophy",
        [] { return content::art::DrawIcon(Icon::Trophy, 96); }, "Loby_Trophies",
        Call(lobby, "OnShowAchievement"));

    // The bonus box: a gift that refills on the wall clock; its ring empties as it refills.
    PictureButton(
        "Btn_RunHistory", row, 136, "ui/icon/Clock",
        [] { return content::art::DrawIcon(Icon::Clock, 96); }, "Replay_HistoryButton",
        [] {
            if (RunHistory* history = RunHistory::InstanceIfExists()) history->Open();
        });
    GameObject* bonus = PictureButton(
        loby_names::kBonusButton, row, 272, "lobby/gift",
        [] { return content::art::DrawGift(128); }, "Loby_Bonus", Call(lobby, "ShowRewardLobyMain"),
        ButtonStyle::Gold);
    ui::UILabel* timer =
        Label(loby_names::kBonusTimer, bonus, 0, 0, "", 26, Color::White(), {.bold = true});
    timer->SetEffect(ui::LabelEffect::Outline, look::kOutline, {3, 3});
    timer->SetDepth(6);
    ui::UISprite* ring = Rounded(loby_names::kBonusTimerRing, &timer->gameObject(), 0, 0, 104, 104,
                                 Color::Hex(0x2A2D45, 0.55f), 52, false);
    ring->SetShape(ui::SpriteShape::Circle);
    ring->SetFillDirection(ui::FillDirection::Radial360);
    ring->SetFillAmount(1);
    ring->SetDepth(5);

    // Ready: a gold ring around the gift and a "Ready!" tag over it that pop in when it becomes
    // ready (once: an idle lobby is not redrawn for it every frame).
    GameObject* cue = Node("Ready", bonus, 0, 0);
    ui::UISprite* glow = Rounded("Glow", cue, 0, 0, 120, 120, Color::Clear(), 60, false);
    glow->SetShape(ui::SpriteShape::Circle);
    glow->SetOutline(6, look::kGold);
    glow->SetDepth(4);
    ui::UISprite* tag = Pill("Tag", cue, 0, 58, 112, 36, look::kPrimary);
    tag->SetOutline(3, Color::White());
    tag->SetDepth(7);
    ui::UILabel* word =
        Term("Label_Ready", cue, 0, 59, "Loby_BonusReady", 22, Color::White(), {.bold = true});
    word->SetOverflow(ui::Overflow::ShrinkToLine);
    word->SetSize(100, 32);
    word->SetDepth(8);
    auto pop = Clip("Pop");
    pop->UniformScale(
        "", {{0, 0.6f, engine::Ease::EaseOut}, {0.25f, 1.12f, engine::Ease::EaseInOut}, {0.4f, 1}});
    Animate(cue, {pop});
    cue->SetActive(false);
    auto* follow = bonus->AddComponent<ReadyCue>();
    follow->timer = engine::Ref<GameObject>(&timer->gameObject());
    follow->cue = engine::Ref<GameObject>(cue);
}

void BuildLoby() {
    auto* camObject = GameObject::Create("Main Camera");
    camObject->SetTag("MainCamera");
    camObject->transform().SetPosition({0, 0, -10});
    auto* camera = camObject->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(6.4f);
    camera->SetCullingMask(~((1u << ui::kUILayer) | (1u << kPreviewLayer)));
    camera->SetBackgroundColor(content::art::SkyBottomColor(0));
    GameObject::Create("Permission")->AddComponent<scPermission>();
    BuildPreviewScenes();

    ui::UIRoot* uiRoot = ui::UIRoot::Create("UI Root");
    GameObject* root = &uiRoot->gameObject();
    content::effects::AddUIRoot(*uiRoot);
    Picture("Background", root, 0, 0, ui::UIRoot::kWidth, ui::UIRoot::kHeight, "loby/background",
            [] { return content::art::DrawBackground(0, 360, 640); })
        ->SetDepth(-10);
    auto* lobby = root->AddComponent<UIManagerLobby>();
    root->AddComponent<RewardManager>();

    LobbyBuild b;
    b.controller = lobby;
    b.uiRoot = root;
    BuildTopBar(b, lobby);
    BuildTitle(b);
    b.presentBoxSlot = Node("PresentBoxSlot", root, 0, kPresentBoxY);
    lobby->ChracterScroll = engine::Ref<GameObject>(BuildCharacterScroll(root, kListY));
    BuildCenterInfo(b, lobby);
    BuildActions(b, lobby);
    BuildIconRow(b, lobby);
    b.cloudSlot = Node("CloudSlot", root, 0, kCloudY);
    b.popupLayer = Node("Popups", root, 0, 0);
    BuildPopups(b);
    b.canvas = Node(loby_names::kCanvas, root, 0, 0);
    BuildPanels(b);
    BuildLobbyParts(b);
    BuildToast(b);
    // Effect layers over the lobby (the front one under the popups' canvas).
    content::effects::AddEffectPanels(*uiRoot, *root);
    UseUILayer(root);
}

const content::SceneRegistration kScene(std::string(loby_names::kScene), &BuildLoby);

}  // namespace

}  // namespace content::lobby
