// The lobby's popups (attendance, reward coins, got character, upgrade) and panels (options,
// language), and the "not yours yet" notice.
#include <memory>
#include <string>

#include "content/art/CharacterArt.h"
#include "content/art/GachaArt.h"
#include "content/art/ItemArt.h"
#include "content/art/LobbyArt.h"
#include "content/effects/RevealGlint.h"
#include "content/kit/Kit.h"
#include "content/lobby/LobyScreens.h"
#include "engine/animation/AnimationClip.h"
#include "lobby/LobyNames.h"
#include "lobby/UIManagerLobby.h"
#include "lobby/UITextureCharacter.h"
#include "ui/EventDelegate.h"
#include "ui/UILocalize.h"
#include "ui/UIPanel.h"
#include "ui/UIRoot.h"
#include "ui/UIStyle.h"
#include "ui/UIToggle.h"

namespace content::lobby {

using namespace content::kit;
using content::art::Icon;
using engine::AnimationClip;
using engine::Color;
using engine::Ease;
using engine::GameObject;

namespace {

std::shared_ptr<AnimationClip> NewClip(const char* name, bool loop = false) {
    return Clip(name, loop);
}

// A state that leaves everything as it is (the default of an animator whose states are
// feedback played on demand).
std::shared_ptr<AnimationClip> Still() {
    // The clip has no tracks, so playing it changes nothing; the small length only gives it a
    // duration.
    auto clip = NewClip("Still");
    clip->SetLength(0.01f);
    return clip;
}

ui::UILabel* BoldTerm(std::string_view name, GameObject* parent, float x, float y, const char* key,
                      float size, Color color) {
    return Term(name, parent, x, y, key, size, color, {.bold = true});
}

GameObject* TermButton(const char* name, GameObject* parent, float x, float y, float w, float h,
                       ButtonStyle style, const char* key, Click click,
                       float size = look::kButtonSize) {
    return Button(name, parent, x, y, w, h, style, {.term = key, .size = size}, std::move(click));
}

// The body's origin is its centre, so the button's centre lands 30 inside the top right corner:
// for a 600 by 860 panel that is (270, 400). Pass the same size the panel was made with.
void CornerClose(GameObject* body, float w, float h, Click click, const char* name) {
    CloseButton(name, body, w * 0.5f - 30, h * 0.5f - 30, std::move(click), 72);
}

// Hides the popup the control sits in.
Click HideSelf(GameObject* popup) {
    // Holding a Ref instead of the raw pointer makes a click after the popup is gone do nothing.
    engine::Ref<GameObject> self(popup);
    return [self] {
        if (self) self->SetActive(false);
    };
}

GameObject* BodyOf(GameObject* popup) {
    return Child(popup, "Body");
}

void BuildAttendance(LobbyBuild& b) {
    UIManagerLobby* lobby = b.controller;
    // Backing out takes the single gift (the day is recorded with it).
    GameObject* popup = MakePopup("Lobby_Attendance", b.popupLayer, 560, 640,
                                  "Loby_Attendance_Title", 30, Call(lobby, "AttendanceCheckClose"));
    GameObject* body = BodyOf(popup);
    Term("Label_Today", body, 0, 180, "Loby_Attendance_Text", look::kBodySize)->SetDepth(3);
    ui::UITexture* gift = Picture("Gift", body, 0, 40, 200, 200, "lobby/gift_big",
                                  [] { return content::art::DrawGift(256); });
    gift->SetDepth(3);
    auto wobble = NewClip("Wobble", true);
    wobble->RotationZ("", {{0, -6, Ease::EaseInOut}, {0.6f, 6, Ease::EaseInOut}, {1.2f, -6}});
    Animate(&gift->gameObject(), {wobble});
    // The amount keeps clear of the coin left of it, however long its words.
    IconPicture("Icon_Coin", body, -190, -112, 64, Icon::Coin)->SetDepth(3);
    ui::UILabel* amount =
        Hero(loby_names::kAttendanceAmount, body, 30, -112, "", 48, look::kGold, 5);
    amount->SetOverflow(ui::Overflow::ShrinkToLine);
    amount->SetSize(340, 70);
    amount->SetDepth(3);
    TermButton("Btn_Attendance_Get", body, -128, -232, 230, 100, ButtonStyle::Primary, "Loby_Get",
               Call(lobby, "AttendanceCheckClose"));
    Button("Btn_Attendance_Double", body, 128, -232, 230, 100, ButtonStyle::Gold,
           {.term = "Loby_Double", .icon = Icon::Video}, Call(lobby, "ShowRewardAttendenceCheck"));
    lobby->AttendenceCheck = engine::Ref<GameObject>(popup);
}

void BuildRewardCoin(LobbyBuild& b) {
    GameObject* popup =
        MakePopup("Reward_Coin_Popup", b.popupLayer, 500, 440, "Loby_Reward_Title", 40, {});
    GameObject* body = BodyOf(popup);
    ui::UITexture* coin = IconPicture("Icon_Coin", body, 0, 50, 150, Icon::Coin);
    coin->SetDepth(3);
    auto spin = NewClip("Spin", true);
    spin->Scale(
        "",
        {{0, {1, 1, 1}, Ease::EaseInOut}, {0.5f, {0.2f, 1, 1}, Ease::EaseInOut}, {1, {1, 1, 1}}});
    Animate(&coin->gameObject(), {spin});
    Hero(loby_names::kRewardCoins, body, 0, -70, "", 48, look::kGold, 5)->SetDepth(3);
    TermButton("Btn_Reward_OK", body, 0, -160, 240, 96, ButtonStyle::Primary, "Loby_OK",
               HideSelf(popup));
    // Played when the controller shows the popup: the coins bounce in.
    auto bounce = NewClip("Unpurchased character");
    bounce->UniformScale("Body/Icon_Coin",
                         {{0, 0.3f, Ease::EaseOut}, {0.25f, 1.2f, Ease::EaseInOut}, {0.4f, 1}});
    bounce->UniformScale(
        "Body/Reward coins",
        {{0, 0.6f}, {0.15f, 0.6f, Ease::EaseOut}, {0.35f, 1.15f, Ease::EaseInOut}, {0.5f, 1}});
    Animate(popup, {bounce});
    b.controller->RewardCoin = engine::Ref<GameObject>(popup);
}

void BuildGotCharacter(LobbyBuild& b) {
    UIManagerLobby* lobby = b.controller;
    GameObject* popup =
        MakePopup("GetCharacter_Popup", b.popupLayer, 560, 700, "Loby_GotCharacter_Title", 45,
                  Call(lobby, "CloseGetCharacterPopUp"));
    GameObject* body = BodyOf(popup);
    // Rays turning behind the new friend.
    ui::UITexture* rays = Picture("Rays", body, 0, 60, 460, 460, "lobby/got_rays",
                                  [] { return content::art::DrawGachaRays(256); });
    rays->SetDepth(0);
    auto turn = NewClip("Turn", true);
    turn->RotationZ("", {{0, 0}, {12, 360}});
    Animate(&rays->gameObject(), {turn});
    auto* view = Node(loby_names::kGotCharacterView, body, 0, 60)->AddComponent<ui::UITexture>();
    view->SetSize(300, 300);
    view->SetDepth(3);
    view->gameObject().AddComponent<UITextureCharacter>();
    Rounded("Frame", body, 0, 60, 306, 306, Color::Clear(), 30, false)
        ->SetOutline(8, Color::White());
    ui::UILabel* name =
        Label(loby_names::kGotCharacterName, body, 0, -140, "", 40, look::kText, {.bold = true});
    name->gameObject().AddComponent<ui::UILocalize>();
    name->SetDepth(3);
    TermButton("Btn_GotCharacter_OK", body, 0, -250, 260, 100, ButtonStyle::Primary, "Loby_OK",
               Call(lobby, "CloseGetCharacterPopUp"));
    auto got = NewClip("Got_Character");
    got->UniformScale(
        "Body/UITexture_Character",
        {{0, 0.2f}, {0.15f, 0.2f, Ease::EaseOut}, {0.45f, 1.12f, Ease::EaseInOut}, {0.6f, 1}});
    got->UniformScale(
        "Body/Frame",
        {{0, 0.2f}, {0.15f, 0.2f, Ease::EaseOut}, {0.45f, 1.12f, Ease::EaseInOut}, {0.6f, 1}});
    // The new friend arrives in a glint as it reaches full size.
    got->Event(0.4f, std::string(content::effects::RevealGlint::kEvent));
    popup->AddComponent<content::effects::RevealGlint>()->at =
        engine::Ref<GameObject>(&view->gameObject());
    Animate(popup, {got});
    lobby->GetCharacterPopUp = engine::Ref<GameObject>(popup);
}

GameObject* UpgradeRow(GameObject* parent, const char* node, float y, Icon icon, const char* key,
                       const char* levelName, const char* buttonName, Click click) {
    GameObject* row = Node(node, parent, 0, y);
    Rounded("Back", row, 0, 0, 500, 112, look::kRowTint, look::kRowRadius, false)->SetDepth(2);
    Disc("Icon_Back", row, -200, 0, 76, look::kSecondary)->SetDepth(3);
    IconPicture("Icon", row, -200, 0, 56, icon)->SetDepth(4);
    Term("Label_Stat", row, -150, 18, key, 30, look::kText,
         {.bold = true, .pivot = ui::Pivot::Left})
        ->SetDepth(3);
    Label(levelName, row, -150, -22, "LV0", 30, look::kSecondary,
          {.bold = true, .pivot = ui::Pivot::Left})
        ->SetDepth(3);
    GameObject* buy = Button(buttonName, row, 150, 0, 180, 84, ButtonStyle::Primary,
                             {.text = "50", .icon = Icon::Coin}, std::move(click));
    // Over the row's back.
    for (auto* w : buy->GetComponentsInChildren<ui::UIWidget>(true)) w->SetDepth(w->Depth() + 3);
    // In the buy button's place once the level is at the cap.
    ui::UISprite* max =
        Rounded("Label_Max", row, 150, 0, 180, 84, look::kGood, look::kButtonRadius);
    max->SetDepth(5);
    BoldTerm("Label", &max->gameObject(), 0, 2, "Loby_Upgrade_Max", 36, Color::White())
        ->SetDepth(6);
    max->gameObject().SetActive(false);
    return row;
}

std::shared_ptr<AnimationClip> LevelUp(const char* name, const char* row) {
    auto clip = NewClip(name);
    std::string path = std::string("GameObject_Upgrade/") + row;
    clip->UniformScale(path, {{0, 1, Ease::EaseOut}, {0.12f, 1.1f, Ease::EaseInOut}, {0.3f, 1}});
    clip->Active("Body/Label_LevelUp", {{0, true}, {0.9f, false}});
    // Rises over the preview's middle, inside its frame (the preview spans 70..330).
    clip->PositionY("Body/Label_LevelUp", {{0, 170, Ease::EaseOut}, {0.9f, 240}});
    clip->Alpha("Body/Label_LevelUp", {{0, 1}, {0.6f, 1}, {0.9f, 0}});
    return clip;
}

void BuildUpgrade(LobbyBuild& b) {
    UIManagerLobby* lobby = b.controller;
    GameObject* popup = MakePopup("Lobby_Upgrade", b.popupLayer, 600, 860, "Loby_Upgrade_Title", 35,
                                  Call(lobby, "CloseLobbyUpgrade"));
    GameObject* body = BodyOf(popup);
    CornerClose(body, 600, 860, Call(lobby, "CloseLobbyUpgrade"), "Btn_Upgrade_Close");
    // A direct child of the panel (the controller finds its labels by path from there), drawn
    // over the panel's body.
    GameObject* upgrade = Node("GameObject_Upgrade", popup, 0, 0);
    auto* view = Node("CharacterTexture", upgrade, 0, 200)->AddComponent<ui::UITexture>();
    view->SetSize(260, 260);
    view->SetDepth(3);
    view->gameObject().AddComponent<UITextureCharacter>();
    Rounded("Frame", upgrade, 0, 200, 266, 266, Color::Clear(), 28, false)
        ->SetOutline(7, Color::White());
    ui::UILabel* name =
        Label("Label_Upgrade_Name", upgrade, 0, 32, "", 38, look::kText, {.bold = true});
    name->gameObject().AddComponent<ui::UILocalize>();
    name->SetDepth(3);
    UpgradeRow(upgrade, "Jump_UP", -70, Icon::Plus, "Loby_Stat_Jump", "Label_JumP_Lv",
               "Btn_Jump_Upgrade", Call(lobby, "JumpUpgrade"));
    UpgradeRow(upgrade, "Slow_Speed", -196, Icon::ArrowRight, "Loby_Stat_Speed", "Label_Speed_Lv",
               "Btn_Speed_Upgrade", Call(lobby, "SpeedUpgrade"));
    // What a level does: the controller fills in the numbers (no localise component, which
    // would put the bare term back).
    ui::UILabel* hint =
        Label("Label_Upgrade_Hint", upgrade, 0, -300, "", look::kSmallSize, look::kMuted);
    hint->SetOverflow(ui::Overflow::ShrinkContent);
    hint->SetSize(520, 70);
    hint->SetDepth(3);
    ui::UILabel* up = Localize(Hero("Label_LevelUp", body, 0, 170, "LEVEL UP!", 52, look::kGold, 5),
                               "Loby_LevelUp");
    up->SetDepth(6);
    up->gameObject().SetActive(false);
    // "not enough coins": the panel shakes and a red notice shows for a moment.
    GameObject* poor = Node("NotEnough", body, 0, -386);
    Pill("Pill", poor, 0, 0, 440, 64, Color::Hex(0xE5484D))->SetDepth(5);
    IconPicture("Icon", poor, -180, 0, 40, Icon::Coin)->SetDepth(6);
    BoldTerm("Label", poor, 20, 0, "Run_NotEnoughCoins", 28, Color::White())->SetDepth(6);
    poor->SetActive(false);
    // The panel's parts shake, not "Body" itself: the popup grows "Body" in, and an animator
    // that held it would put it back to its pop-in size on every reset. The close button stays
    // still where the pointer is.
    auto fail = NewClip("not enough coins");
    for (const char* part : {"Body/Back", "Body/Ribbon", "Body/Title", "GameObject_Upgrade"})
        fail->PositionX(part,
                        {{0, 0}, {0.05f, -16}, {0.1f, 16}, {0.15f, -10}, {0.2f, 10}, {0.25f, 0}});
    fail->Active("Body/NotEnough", {{0, true}, {1.4f, false}});
    Animate(popup,
            {Still(), LevelUp("Jump_Lv_UP", "Jump_UP"), LevelUp("Fest_Lv_UP", "Slow_Speed"), fail});
    lobby->LobbyUpgrade = engine::Ref<GameObject>(popup);
}

// The "off" look of a switch's icon: greyed and struck through, as the sound switch's crossed
// speaker.
void StruckOff(ui::UITexture* off) {
    off->SetColor(Color(0.55f, 0.58f, 0.66f, 1));
    off->SetDepth(3);
    ui::UISprite* strike =
        Rounded("Strike", &off->gameObject(), 0, 0, 84, 10, Color::White(), 5, false);
    strike->gameObject().transform().SetLocalEulerAngles({0, 0, -45});
    strike->SetDepth(4);
    off->gameObject().SetActive(false);
}

void BuildOption(LobbyBuild& b) {
    UIManagerLobby* lobby = b.controller;
    constexpr float kW = 560, kH = 820;
    GameObject* popup = MakePopup(loby_names::kOptionPopup.data(), b.canvas, kW, kH,
                                  "Loby_Option_Title", 50, Call(lobby, "CloseOption"));
    GameObject* body = BodyOf(popup);
    CornerClose(body, kW, kH, Call(lobby, "CloseOption"), "Btn_Option_Close");
    // The sound switch: a wide button whose icon and words say what it is now.
    GameObject* sound = Button(loby_names::kSoundSwitch, body, 0, 245, 440, 110,
                               ButtonStyle::Secondary, {}, Call(lobby, "ToggleSound"));
    IconPicture(loby_names::kIconOn, sound, -160, 0, 70, Icon::SoundOn)->SetDepth(3);
    IconPicture(loby_names::kIconOff, sound, -160, 0, 70, Icon::SoundOff)->SetDepth(3);
    BoldTerm(loby_names::kSoundLabel, sound, 30, 0, "Loby_Sound_On", 36, Color::White())
        ->SetDepth(3);
    // The effects switch, the same way: the star is there while the effects are on.
    GameObject* effects = Button(loby_names::kEffectsSwitch, body, 0, 125, 440, 110,
                                 ButtonStyle::Secondary, {}, Call(lobby, "ToggleEffects"));
    IconPicture(loby_names::kIconOn, effects, -160, 0, 70, Icon::Star)->SetDepth(3);
    StruckOff(IconPicture(loby_names::kIconOff, effects, -160, 0, 70, Icon::Star));
    BoldTerm(loby_names::kEffectsLabel, effects, 30, 0, "Loby_Effects_On", 36, Color::White())
        ->SetDepth(3);
    // The ghost switch: a pale, see-through climber while runs race the best one.
    GameObject* ghost = Button(loby_names::kGhostSwitch, body, 0, 5, 440, 110,
                               ButtonStyle::Secondary, {}, Call(lobby, "ToggleGhost"));
    auto ghostPicture = [ghost](std::string_view name) {
        return Picture(name, ghost, -160, 4, 84, 84, "character/Cat/Run1", [] {
            return content::art::DrawCharacter(0, content::art::CharacterPose::Run1, 128);
        });
    };
    ui::UITexture* on = ghostPicture(loby_names::kIconOn);
    on->SetColor(Color(0.85f, 0.93f, 1.0f, 0.7f));
    on->SetDepth(3);
    StruckOff(ghostPicture(loby_names::kIconOff));
    BoldTerm(loby_names::kGhostLabel, ghost, 30, 0, "Loby_Ghost_On", 36, Color::White())
        ->SetDepth(3);
    GameObject* language = Button("Btn_Language", body, 0, -115, 440, 110, ButtonStyle::Plain, {},
                                  Call(lobby, "ShowLanguageOption"));
    Picture("Icon_Globe", language, -160, 0, 72, 72, "lobby/globe", [] {
        return content::art::DrawGlobe(96);
    })->SetDepth(3);
    BoldTerm("Label_Language", language, 30, 0, "Loby_Language", 36, look::kText)->SetDepth(3);
    Term("Label_Thanks", body, 0, -300, "Loby_Thanks", look::kSmallSize, look::kMuted)->SetDepth(3);
}

void BuildLanguage(LobbyBuild& b) {
    UIManagerLobby* lobby = b.controller;
    // No shade of its own: "IMG_TOUCH" darkens and blocks the lobby behind it.
    GameObject* popup = MakePopup("Lobby_Language", b.canvas, 560, 700, "Loby_Language", 55,
                                  Call(lobby, "CloseLanguageOption"), 0);
    GameObject* body = BodyOf(popup);
    CornerClose(body, 560, 700, Call(lobby, "CloseLanguageOption"), "Btn_Language_Close");
    struct Choice {
        const char* name;
        const char* label;  // each language named in itself
    };
    const Choice choices[] = {{"Button_Korean", "한국어"},
                              {"Button_English", "English"},
                              {"Button_Japan", "日本語"},
                              {"Button_China", "中文"}};
    // Rows are placed at 170, 46, -78 and -202: 104 high with a step of 124, so 20 apart. A fifth
    // at -326 would reach -378, past the panel's lower edge at -350, so adding a language needs a
    // new layout.
    float y = 170;
    for (const Choice& c : choices) {
        ui::UISprite* back = ListEntry(c.name, body, 0, y, 440, 104);
        back->SetDepth(2);
        GameObject* o = &back->gameObject();
        // The highlight covers the whole row and is what the toggle shows for the chosen language.
        // The check icon is its child and so appears and disappears with it, while the label
        // belongs to the row and stays.
        ui::UISprite* on =
            Rounded("Checked", o, 0, 0, 440, 104, look::kSecondary, look::kRowRadius, false);
        on->SetGradient(Color::Lerp(look::kSecondary, Color::White(), 0.2f), look::kSecondary);
        on->SetDepth(3);
        IconPicture("Check", &on->gameObject(), -170, 0, 52, Icon::Check)->SetDepth(4);
        // Depth 5 keeps the language name above the highlight at 3 and the check at 4, so it stays
        // readable when the row is chosen.
        Label("Label", o, 0, 0, c.label, 38, look::kText, {.bold = true})->SetDepth(5);
        auto* toggle = o->AddComponent<ui::UIToggle>();
        // Each row gets the same group number, which ties the four toggles into one choice.
        toggle->SetGroup(7);
        toggle->SetActiveWidget(on);
        // The four rows name the same controller method, so the method name alone does not say
        // which language was picked.
        toggle->onChange.push_back(ui::EventDelegate::Bind(o, Call(lobby, "OnLanguageToggle")));
        y -= 124;
    }
}

void BuildQuit(LobbyBuild& b) {
    GameObject* popup =
        MakePopup(loby_names::kQuitPopup.data(), b.popupLayer, 520, 400, "Loby_Quit_Title", 65, {});
    GameObject* body = BodyOf(popup);
    Term("Label_Quit", body, 0, 40, "Loby_Quit_Text", look::kBodySize)->SetDepth(3);
    TermButton("Btn_Quit_No", body, -118, -110, 210, 96, ButtonStyle::Plain, "Loby_Quit_No",
               HideSelf(popup));
    TermButton("Btn_Quit_Yes", body, 118, -110, 210, 96, ButtonStyle::Primary, "Loby_Quit_Yes",
               Call(b.controller, "QuitGame"));
}

}  // namespace

// A hidden kit popup with a panel "Body" (what grows in on show) and a title ribbon.
GameObject* MakePopup(const char* name, GameObject* parent, float w, float h, const char* titleKey,
                      int depth, Click onBack, float shade) {
    Popup* p = Popup::Create(name, parent, depth, shade);
    GameObject* popup = &p->gameObject();
    GameObject* body = Node("Body", popup, 0, 0);
    p->SetContent(body);
    p->CloseOnBack(std::move(onBack));
    // Over the shade, under everything else the popup holds; opaque, so the panels under it do
    // not show through.
    ui::UISprite* back = Panel("Back", body, 0, 0, w, h);
    back->SetDepth(0);
    back->SetAlpha(1.0f);
    // As wide as the corner's close button leaves it.
    if (titleKey) TitleRibbon(body, 0, h * 0.5f - 8, w - 140, titleKey);
    return popup;
}

// The stacking comes from the depth each popup is given and not from the order of these calls:
// attendance 30, upgrade 35, reward 40, character 45, quit 65.
void BuildPopups(LobbyBuild& b) {
    BuildQuit(b);
    BuildUpgrade(b);
    BuildAttendance(b);
    BuildGotCharacter(b);
    BuildRewardCoin(b);
}

void BuildPanels(LobbyBuild& b) {
    ui::UISprite* touch = Shade(loby_names::kTouchShade, b.canvas, look::kModalShadeAlpha);
    touch->gameObject().AddComponent<ui::UIPanel>()->SetDepth(48);
    touch->gameObject().SetActive(false);
    BuildOption(b);
    BuildLanguage(b);
}

void BuildToast(LobbyBuild& b) {
    // A direct child of the lobby's root: the controller looks it up there.
    GameObject* notice = Node(loby_names::kNotPurchasedNotice, b.uiRoot, 0, -232);
    notice->AddComponent<ui::UIPanel>()->SetDepth(60);
    Pill("Pill", notice, 0, 0, 540, 84, look::kToast)->SetDepth(1);
    IconPicture("Icon", notice, -228, 0, 54, Icon::Lock)->SetDepth(2);
    BoldTerm("Label", notice, 24, 0, "Loby_NotOwned", 30, Color::White())->SetDepth(2);
    auto shake = NewClip("Unpurchased character");
    shake->PositionX("", {{0, 0}, {0.05f, -18}, {0.1f, 18}, {0.15f, -12}, {0.2f, 12}, {0.25f, 0}});
    shake->UniformScale("", {{0, 1.2f, Ease::EaseOut}, {0.2f, 1.0f}});
    shake->Active("", {{0, true}, {look::kToastSeconds, false}});
    Animate(notice, {shake});
    notice->SetActive(false);
}

}  // namespace content::lobby
