/*
 * Builds the run scene's UI tree in code and connects it to UIManager in both directions.
 * BuildRunScreen creates the UI root and its UIManager first, because most helpers store Refs to
 * their objects in that manager and bind their buttons to it by event name. A part that appears
 * later is built complete, given its animation clip and then switched off. Parts without a Ref can
 * only be reached by object name, so those names and the clip names matter as much as the fields.
 * CountdownContainer is a separate entry point that BuildRunScreen does not call.
 */
#include "content/runscreen/RunScreen.h"

#include <cmath>
#include <string>

#include "content/art/CharacterArt.h"
#include "content/art/ItemArt.h"
#include "content/art/UiArt.h"
#include "content/effects/EffectLayers.h"
#include "content/kit/Kit.h"
#include "content/lobby/BoardPopups.h"
#include "content/runscreen/SaucerPrompt.h"
#include "content/runscreen/ShareButton.h"
#include "content/runscreen/WatchReplay.h"
#include "data/ELobyCharacterType.h"
#include "engine/Behaviour.h"
#include "engine/Log.h"
#include "lobby/LobbyBoard.h"
#include "run/Player.h"
#include "run/ReadyGo.h"
#include "run/RewardManager.h"
#include "run/RunScreenNames.h"
#include "run/UIManager.h"
#include "ui/UICamera.h"
#include "ui/UILocalize.h"
#include "ui/UIPanel.h"
#include "ui/UIProgressBar.h"
#include "ui/UIRoot.h"

namespace content::runscreen {

using namespace content::kit;
using content::art::Icon;
using engine::Color;
using engine::Ease;
using engine::GameObject;
using engine::Ref;
namespace names = run_screen_names;

namespace {

// A control's click, sent to the run screen by the event's name.
Click Send(UIManager* screen, std::string_view event) {
    // The view is copied into a string here, so the event's text need not outlive this call.
    return Call(screen, std::string(event));
}

// Short names for the kit's palette, so a change in look recolours this screen too. Of these four
// only the pink has its value here.
constexpr Color kCoral = look::kPrimary;
constexpr Color kGold = look::kGold;
constexpr Color kInk = look::kText;
constexpr Color kFeverPink = Color::Hex(0xFF5FA2);

// ---------------------------------------------------------------- HUD

void BuildCounters(UIManager& s, GameObject* hud) {
    // Coins owned, with this run's coins beside them, and the macarons.
    Counter* coin = Counter::Create("My_Coin", hud, -238, 590, Icon::Coin, "Label_Coin");
    // The reference goes to the label inside the counter, not to the counter's own object, which
    // is the one that carries the animation.
    s.InGameUICoinText = Ref<GameObject>(&coin->Label()->gameObject());
    auto* plus = Hero("Label_PlusCoin", hud, -238, 544, " + 0", 28, kGold, 3);
    s.InGameUIPlusCoinText = Ref<GameObject>(&plus->gameObject());
    // One clip serves both counters, so the coin counter's pop is also called "My_Macaron". Its
    // track addresses the child "Icon": the icon jumps to 1.45 times its size and settles in 0.22
    // s while the number stays still.
    auto pop = Clip("My_Macaron");
    pop->UniformScale("Icon", {{0, 1.45f, Ease::EaseOut}, {0.22f, 1.0f}});
    Animate(&coin->gameObject(), {pop});

    Counter* mac = Counter::Create("My_Macaron", hud, -238, 484, Icon::Macaron, "Label_Macaron");
    s.InGameUIMakaronText = Ref<GameObject>(&mac->Label()->gameObject());
    Animate(&mac->gameObject(), {pop});
}

void BuildScore(UIManager& s, GameObject* hud) {
    GameObject* score = Node(names::kIngameScore, hud, 60, 560);
    auto* height = Hero("Label_Score", score, 0, 0, "0M", 88, Color::White(), 5);
    // Between the counters and the pause button: long heights ("123.45M") shrink to fit.
    height->SetOverflow(ui::Overflow::ShrinkContent);
    // Centred on x 60, the 360 wide box runs from -120 to 240. The pause button, 84 wide around x
    // 300, begins at 258, so the box can grow by 18 units on that side before the two touch.
    height->SetSize(360, 110);
    s.InGameUICurrentScore = Ref<GameObject>(&height->gameObject());
    IconPicture("Icon_Best", score, -50, -64, 34, Icon::Trophy);
    auto* best = Hero("Label_Best", score, -26, -64, "0M", 30, Color::Hex(0xFFF3C4), 3);
    // With the pivot on the left the text starts at x -26 and grows to the right, away from the
    // trophy, whose right edge is at -33.
    best->SetPivot(ui::Pivot::Left);
    s.InGameUIBestScore = Ref<GameObject>(&best->gameObject());
    // Shown once the best height is passed: a star and a "NEW BEST" tag under the best mark
    // (above the height they would leave the top of a tall phone's screen).
    auto* star = IconPicture(names::kTextBest, score, -90, -104, 36, Icon::Star);
    // Star and tag are separate objects, each hidden on its own, so both have to be switched on
    // when the best height is passed.
    star->gameObject().SetActive(false);
    auto* tag = Hero(names::kTextBest00, score, 16, -104, "NEW BEST", 26, kGold, 3);
    Localize(tag, "Run_NewBest");
    tag->gameObject().SetActive(false);
    auto twinkle = Clip("Twinkle", true);
    // The empty path addresses the animated object itself. First and last key have the same value,
    // so the loop closes without a jump.
    twinkle->UniformScale(
        "", {{0, 1.0f, Ease::EaseInOut}, {0.4f, 1.25f, Ease::EaseInOut}, {0.8f, 1.0f}});
    Animate(&star->gameObject(), {twinkle});
}

void BuildFeverGauge(UIManager& s, GameObject* hud) {
    GameObject* gauge = Node("FeverGauge", hud, 40, 400);
    Rounded("Track", gauge, 0, 0, 380, 34, Color(0.12f, 0.13f, 0.25f, 0.45f), 17, false)
        ->SetOutline(3, Color(1, 1, 1, 0.85f));
    // The fill is 12 units narrower and 10 lower than the track, which leaves a rim of the track
    // visible around a full bar.
    ui::UISprite* fill = Rounded("Fill", gauge, 0, 0, 368, 24, kFeverPink, 12, false);
    fill->SetGradient(Color::Hex(0xFFA3CC), kFeverPink);
    fill->SetFillDirection(ui::FillDirection::Horizontal);
    fill->SetDepth(1);
    auto* caption = Hero("Label", gauge, 0, 1, "FEVER", 22, Color::White(), 2);
    // Depths order the gauge's layers: glow -1, track below the fill, fill 1, caption 3. The
    // caption has to stay above the fill or a full gauge would cover it.
    caption->SetDepth(3);
    Localize(caption, "Run_Fever");
    auto* bar = gauge->AddComponent<ui::UIProgressBar>();
    bar->SetForeground(fill);
    bar->SetValue(0);
    // This is the object that carries the UIProgressBar, so the bar can be fetched from the
    // reference directly.
    s.FeverGaugeWidget = Ref<GameObject>(gauge);

    // The glow around the gauge while a fever runs.
    ui::UISprite* glow =
        Rounded("FeverGaugeEffect", gauge, 0, 0, 404, 58, Color::Hex(0xFFD1E6, 0.9f), 29, false);
    glow->SetOutline(6, Color::Hex(0xFFFFFF, 0.9f));
    // Behind the track, the 404 by 58 glow stands out 12 units on each side of the 380 by 34
    // track.
    glow->SetDepth(-1);
    auto pulse = Clip("Glow", true);
    pulse->Alpha("", {{0, 0.35f, Ease::EaseInOut}, {0.3f, 1.0f, Ease::EaseInOut}, {0.6f, 0.35f}});
    // Width and height grow by different factors because the shape is long and low: 4% of 404 is
    // about 16 units and 20% of 58 about 12, so the rim swells by a similar amount all round.
    pulse->Scale("", {{0, {1, 1, 1}, Ease::EaseInOut},
                      {0.3f, {1.04f, 1.2f, 1}, Ease::EaseInOut},
                      {0.6f, {1, 1, 1}}});
    Animate(&glow->gameObject(), {pulse});
    glow->gameObject().SetActive(false);
    s.FeverGaugeEffect = Ref<GameObject>(&glow->gameObject());

    // The fever face: a ring frame with the running character inside.
    GameObject* face = Node("InGameFeverFace", hud, -228, 400);
    Picture("Frame", face, 0, 0, 104, 104, "ui/fever_face_frame", [] {
        return content::art::DrawFaceFrame(128);
    })->SetDepth(4);
    GameObject* faces = Node("Character", face);
    // One picture per character, stacked in the same place and all hidden; the one that is running
    // has to be switched on. The index is cast to ELobyCharacterType, and the object's name is
    // that value's text, so the enum must cover 0 to kCharacterCount - 1. The picture key carries
    // the index too, so that each character has a key of its own.
    for (int c = 0; c < kCharacterCount; ++c) {
        auto* pic = Picture(
            ToString(ELobyCharacterType(c)), faces, 0, -4, 80, 80, "ui/face/" + std::to_string(c),
            [c] { return content::art::DrawCharacter(c, content::art::CharacterPose::Fever, 96); },
            true);
        pic->SetDepth(5);
        pic->gameObject().SetActive(false);
    }
    auto spin = Clip("FaceBeat", true);
    // The beat is uneven on purpose of rhythm: 0.15 s up to 1.15, then 0.3 s back to the starting
    // size.
    spin->UniformScale("", {{0, 1.0f, Ease::EaseOut}, {0.15f, 1.15f, Ease::EaseIn}, {0.45f, 1.0f}});
    Animate(face, {spin});
    face->SetActive(false);
    s.InGameFeverFace = Ref<GameObject>(face);
    s.InGameFeverFaceCharacter = Ref<GameObject>(faces);
}

void BuildCombo(UIManager& s, GameObject* effects) {
    // The combo text lives in two labels, so a new count must be written to both or the coloured
    // back will show a different number behind the face.
    GameObject* combo = Node("ComboEffectUI", effects, 0, 250);
    // "Label" is the thick coral back of the lettering, "Label_combo" its white face.
    auto* back = Hero(names::kComboBack, combo, 0, -4, "0 COMBO", 60, kCoral, 9);
    back->SetEffect(ui::LabelEffect::Outline, kCoral, {9, 9});
    auto* front = Hero(names::kComboFace, combo, 0, 0, "0 COMBO", 60, Color::White(), 4);
    front->SetDepth(1);
    auto clip = Clip(std::string(names::kComboState));
    // Both labels get identical keys so that face and back never drift apart: pop from 1.4 to 1 in
    // 0.25 s, hold until 1 s, then shrink and fade by 1.3 s. There is no Active track, so
    // afterwards the object is transparent but still active.
    for (std::string part : {std::string(names::kComboBack), std::string(names::kComboFace)}) {
        clip->UniformScale(
            part,
            {{0, 1.4f, Ease::EaseOut}, {0.25f, 1.0f}, {1.0f, 1.0f, Ease::EaseIn}, {1.3f, 0.9f}});
        clip->Alpha(part, {{0, 1}, {1.0f, 1, Ease::EaseIn}, {1.3f, 0}});
    }
    Animate(combo, {clip});
    combo->SetActive(false);
    s.ComboEffectUI = Ref<GameObject>(combo);
}

void BuildFeverEffects(UIManager& s, GameObject* effects) {
    // The shout at the start of a fever.
    GameObject* start = Node("FeverStartEffect", effects, 0, 80);
    // The corner radius of 260 is half of the 520 side, matching the circle shape set next.
    ui::UISprite* burst =
        Rounded("Burst", start, 0, 0, 520, 520, Color::Hex(0xFFF2A8, 0.55f), 260, false);
    burst->SetShape(ui::SpriteShape::Circle);
    auto* shout = Hero("Label", start, 0, 0, "FEVER!", 120, kGold, 7);
    shout->SetDepth(2);
    Localize(shout, "Run_FeverShout");
    auto shoutClip = Clip("FeverStart");
    shoutClip->UniformScale("Label", {{0, 0.2f, Ease::EaseOut},
                                      {0.25f, 1.2f, Ease::EaseInOut},
                                      {0.45f, 1.0f},
                                      {1.4f, 1.0f},
                                      {1.8f, 1.3f}});
    shoutClip->Alpha("Label", {{0, 1}, {1.4f, 1, Ease::EaseIn}, {1.8f, 0}});
    // The burst is over long before the shout: it grows to 1.4 times 520, which is 728 units, and
    // is transparent at 0.6 s, while the word holds until 1.4 s and is gone at 1.8 s.
    shoutClip->UniformScale("Burst", {{0, 0.1f, Ease::EaseOut}, {0.6f, 1.4f}});
    shoutClip->Alpha("Burst", {{0, 0.9f, Ease::EaseIn}, {0.6f, 0}});
    Animate(start, {shoutClip});
    start->SetActive(false);
    s.FeverStartEffect = Ref<GameObject>(start);

    // While the fever lasts: glowing screen edges and rising streaks.
    GameObject* process = Node("FeverProcessEffect", effects);
    // Taken from the UI root's own size, so the edge bars below follow the screen's layout size.
    const float w = ui::UIRoot::kWidth, h = ui::UIRoot::kHeight;
    struct Edge {
        const char* name;
        float x, y, w, h;
    };
    // Each bar is centred on a screen border, so half of its 60 units lies outside and 30 glow
    // inwards. The table is used again for the clip, which keeps the track paths equal to the
    // object names.
    const Edge edges[] = {{"Left", -w / 2, 0, 60, h},
                          {"Right", w / 2, 0, 60, h},
                          {"Top", 0, h / 2, w, 60},
                          {"Bottom", 0, -h / 2, w, 60}};
    for (const Edge& e : edges)
        Rounded(e.name, process, e.x, e.y, e.w, e.h, Color::Hex(0xFF7FB8, 0.75f), 30, false);
    for (int i = 0; i < 6; ++i) {
        // Six columns, 108 apart and symmetric about the middle: -270, -162, -54, 54, 162 and 270.
        float x = -270.0f + 108.0f * float(i);
        Rounded("Streak" + std::to_string(i), process, x, 0, 8, 150, Color(1, 1, 1, 0.55f), 4,
                false);
    }
    auto glow = Clip("FeverProcess", true);
    for (const Edge& e : edges)
        glow->Alpha(e.name,
                    {{0, 0.35f, Ease::EaseInOut}, {0.35f, 0.9f, Ease::EaseInOut}, {0.7f, 0.35f}});
    for (int i = 0; i < 6; ++i) {
        // Streaks rush upward at staggered heights; those off the screen are simply not seen.
        float offset = float((i * 5) % 6) * 240.0f - 600.0f;
        // The factor (i * 5) % 6 yields 0, 5, 4, 3, 2, 1, so the offsets are -600, 600, 360, 120,
        // -120 and -360. Streak 0 thus runs from -1300 to 100 and streak 1 from -100 to 1300, all
        // in the same 0.7 s. The path must match the name given when the streak was created.
        glow->PositionY("Streak" + std::to_string(i), {{0, -700 + offset}, {0.7f, 700 + offset}});
    }
    Animate(process, {glow});
    process->SetActive(false);
    s.FeverProcessEffect = Ref<GameObject>(process);
}

void BuildBestBanner(UIManager& s, GameObject* effects) {
    GameObject* banner = Node("BestScore", effects, 0, 60);
    ui::UISprite* ribbon = Rounded("Ribbon", banner, 0, 0, 470, 112, kGold, 28, true);
    ribbon->SetGradient(Color::Hex(0xFFE08A), kGold);
    ribbon->SetOutline(4, Color::White());
    IconPicture("Icon", banner, -170, 4, 76, Icon::Trophy)->SetDepth(2);
    auto* text = Hero("Label", banner, 40, 2, "NEW BEST!", 56, Color::White(), 4);
    text->SetDepth(2);
    Localize(text, "Run_NewBestBanner");
    // Drops in from the top, settles with a bounce, then lifts away.
    auto clip = Clip(std::string(names::kBestScoreState));
    // The resting height of 60 repeats the y the banner was created with; move one and the other
    // has to follow. After 2.3 s the banner is parked at 800 and still active, since the clip has
    // no Active track.
    clip->PositionY("", {{0, 780, Ease::EaseOut},
                         {0.45f, 60, Ease::EaseInOut},
                         {0.6f, 85, Ease::EaseInOut},
                         {0.75f, 60},
                         {1.9f, 60, Ease::EaseIn},
                         {2.3f, 800}});
    Animate(banner, {clip});
    banner->SetActive(false);
    s.BestScoreAnimator = Ref<GameObject>(banner);
}

void BuildStartPrompt(GameObject* root) {
    // No UIManager field is set for this prompt, so its name is the way to find it.
    GameObject* prompt = Node(names::kTutorialJump, root, 0, -470);
    prompt->AddComponent<ui::UIPanel>()->SetDepth(20);
    Panel("Panel", prompt, 0, 0, 600, 250);
    auto* hint = Localize(Label("Label_Hint", prompt, 0, 76,
                                "Tap to jump. Edge jumps build combos!", 28, kInk, {.bold = true}),
                          "Run_StartHint");
    // Wraps inside the panel: the line is longer than the panel in most languages.
    hint->SetOverflow(ui::Overflow::ShrinkContent);
    // Centred in the 600 wide panel, 540 leaves a margin of 30 on each side.
    hint->SetSize(540, 80);
    GameObject* start = Button(names::kStartButton, prompt, 0, -30, 320, 104, ButtonStyle::Primary,
                               {.text = "START", .term = "Run_Start", .size = 46}, [] {
                                   // This button goes straight to the player instead of sending an
                                   // event to the screen. The player is looked up at the click,
                                   // not at build time, and without one the click does nothing.
                                   if (auto* player = Player::InstanceIfExists())
                                       player->EventStartJump();
                               });
    auto pulse = Clip("Pulse", true);
    pulse->UniformScale("",
                        {{0, 1.0f, Ease::EaseInOut}, {0.5f, 1.07f, Ease::EaseInOut}, {1.0f, 1.0f}});
    Animate(start, {pulse});
    prompt->SetActive(false);
    // Built beside the start prompt under the same root, not inside it, so hiding the start prompt
    // leaves the saucer's prompt working.
    SaucerPrompt::Build(root);
}

// ---------------------------------------------------------------- popups

void BuildTutorial(UIManager& s, GameObject* root) {
    // The popups built here take the numbers 40 to 43 in the order tutorial, continue, retry,
    // pause, all above the start prompt's 20 and the countdown's 30.
    Popup* popup = Popup::Create("Tutorial", root, 40);
    popup->CloseOnBack(Send(&s, names::kFinishTutorial));  // as "Got it!"
    GameObject* tutorial = popup->Content();
    Panel("Panel", tutorial, 0, 0, 620, 820);
    Localize(
        Label("Title", tutorial, 0, 340, "How to play", look::kTitleSize, kCoral, {.bold = true}),
        "Run_HowToPlay");
    struct Row {
        Icon icon;
        const char* key;
        const char* text;
    };
    // Each key does two jobs: it is the localization term and the tail of the object names, as in
    // "Icon_Run_TutorialTap". Keys must therefore be unique within the table.
    const Row rows[] = {
        {Icon::Play, "Run_TutorialTap", "Tap anywhere to jump."},
        {Icon::Star, "Run_TutorialEdge", "Jump from a block's edge: higher, +1 combo."},
        {Icon::Trophy, "Run_TutorialFever", "5 combos in a row: FEVER! Fly up."},
        {Icon::Clock, "Run_TutorialFall", "Keep climbing: the blocks sink!"},
    };
    // The desktop's keys: a tap's jump, and space's turn that a phone has no key for.
    Localize(Label("Label_Run_TutorialKeys", tutorial, 0, 286,
                   "Keys: Up, W or Enter jump. Space turns around.", 22, kInk),
             "Run_TutorialKeys");
    // The rows land at 220, 120, 20 and -80. A fifth would come to -180, on top of the diagram at
    // -190.
    float y = 220;
    for (const Row& r : rows) {
        IconPicture(std::string("Icon_") + r.key, tutorial, -240, y, 64, r.icon);
        auto* l = Localize(Label(std::string("Label_") + r.key, tutorial, 40, y, r.text, 27, kInk),
                           r.key);
        // A long translation wraps at 440 units and makes the label taller instead of smaller. The
        // step between rows stays at 100, so that is the room a text has before it meets its
        // neighbour.
        l->SetOverflow(ui::Overflow::ResizeHeight);
        l->SetWidth(440);
        l->SetAlignment(engine::TextAlign::Left);
        y -= 100;
    }
    // A block with its two edge zones.
    GameObject* diagram = Node("Diagram", tutorial, 0, -190);
    // The block spans -200 to 200. The gold squares, 40 wide and centred on -180 and 180, sit
    // flush with its ends and cover the outer 40 units of each side.
    Rounded("Block", diagram, 0, 0, 400, 40, look::kGood, 12)->SetOutline(3, look::kOutline);
    Rounded("EdgeL", diagram, -180, 0, 40, 40, kGold, 12)->SetDepth(1);
    Rounded("EdgeR", diagram, 180, 0, 40, 40, kGold, 12)->SetDepth(1);
    for (auto [name, x] : {std::pair{"EdgeLabelL", -180.0f}, std::pair{"EdgeLabelR", 180.0f}})
        Localize(Label(name, diagram, x, 46, "EDGE", 22, kCoral, {.bold = true}), "Run_Edge");
    Button("Btn_TutorialOK", tutorial, 0, -320, 340, 100, ButtonStyle::Primary,
           {.text = "Got it!", .term = "Run_GotIt", .size = 40}, Send(&s, names::kFinishTutorial));
    // The reference is to the popup's own object, not to its content node, so the whole popup is
    // shown and hidden.
    s.TutorialUI = Ref<GameObject>(&popup->gameObject());
}

void BuildContinue(UIManager& s, GameObject* root) {
    // A popup: every show starts from the look of the first, whatever the last one left.
    Popup* popup = Popup::Create("Continue", root, 41);
    popup->CloseOnBack(Send(&s, names::kCloseContinueUI));  // as "No thanks"
    // The content node is made by hand and handed over with SetContent, so it bears the name
    // kPanel and sits 20 units above the middle.
    GameObject* panel = Node(names::kPanel, &popup->gameObject(), 0, 20);
    popup->SetContent(panel);
    Panel("Panel", panel, 0, 10, 600, 680);
    Localize(
        Label("Title", panel, 0, 290, "Continue?", look::kTitleSize + 6, kCoral, {.bold = true}),
        "Run_ContinueTitle");
    Localize(Label("Caption", panel, 0, 225, "Keep your climb going?", look::kBodySize, kInk),
             "Run_ContinueCaption");
    // Height label, coin button and money notice have no Ref in UIManager, only names from
    // run_screen_names; the popup's object is the one reference stored for this offer.
    Hero(names::kContinueHeight, panel, 0, 160, "0M", 64);
    Button(names::kContinueCoin, panel, 0, 50, 460, 110, ButtonStyle::Primary,
           {.text = "50  Continue", .icon = Icon::Coin, .size = 38},
           Send(&s, names::kDoContinueByCoin));
    Button("Btn_ContinueAD", panel, 0, -75, 460, 110, ButtonStyle::Secondary,
           {.text = "Free continue", .term = "Run_ContinueFree", .icon = Icon::Video, .size = 36},
           Send(&s, names::kShowRewardADForContinue));
    Button("Btn_ContinueClose", panel, 0, -205, 300, 80, ButtonStyle::Plain,
           {.text = "No thanks", .term = "Run_NoThanks", .size = 30},
           Send(&s, names::kCloseContinueUI));

    // The panel's lower edge is at -330 and the 70 high pill around -370 starts at -335, so the
    // notice hangs just below the card and covers none of the buttons.
    GameObject* notice = Node(names::kNotEnoughMoney, panel, 0, -370);
    Pill("Pill", notice, 0, 0, 420, 70, Color::Hex(0x3A2A3E, 0.92f))->SetDepth(5);
    IconPicture("Icon", notice, -165, 0, 46, Icon::Lock)->SetDepth(6);
    Localize(Label("Label", notice, 20, 0, "Not enough coins!", 30, Color::White(), {.bold = true}),
             "Run_NotEnoughCoins")
        ->SetDepth(6);
    auto shake = Clip(std::string(names::kNotEnoughMoneyState));
    // A sideways shake that dies down from 18 to 12 to 0 within 0.25 s. Only x has keys, which
    // leaves the notice at its own height.
    shake->PositionX("", {{0, 0}, {0.05f, -18}, {0.1f, 18}, {0.15f, -12}, {0.2f, 12}, {0.25f, 0}});
    shake->UniformScale("", {{0, 1.2f, Ease::EaseOut}, {0.2f, 1.0f}});
    // The clip switches the notice off by itself at 1.8 s, so whoever shows it has no need to hide
    // it again.
    shake->Active("", {{0, true}, {1.8f, false}});
    Animate(notice, {shake});
    notice->SetActive(false);
    s.ContinueUI = Ref<GameObject>(&popup->gameObject());
}

// The result card's title praises a climb, not a run that never left the ground.
class ResultTitle : public engine::Behaviour {
public:
    // The limit itself counts as praised: 1.0 gets "Run_ResultTitle", 0.99 gets
    // "Run_ResultTitleTry".
    static constexpr float kPraisedHeight = 1.0f;  // metres
    Ref<UIManager> screen;
    void LateUpdate() override {
        UIManager* s = screen.Get();
        auto* localize = GetComponent<ui::UILocalize>();
        // Without a screen or a UILocalize on the same object the title keeps the text it has.
        if (!s || !localize) return;
        const char* term =
            s->CurrentJumpMax >= kPraisedHeight ? "Run_ResultTitle" : "Run_ResultTitleTry";
        // The height is polled on every LateUpdate, so the term is compared first and set only
        // when it changes.
        if (localize->Key() != term) localize->SetKey(term);
    }
};

// "Ranking": the save server's shared boards when there are some (as in the lobby), the
// platform's own otherwise.
Click RankingClick(UIManager& s) {
    // The click holds a Ref instead of the reference passed in, and resolves it when pressed; if
    // the screen is gone by then, nothing happens.
    return [ref = Ref<UIManager>(&s)] {
        // Two conditions must hold for the shared boards: the LobbyBoard exists and its Open()
        // reports success. Otherwise control falls through to the screen's own handler. The log
        // line names that handler because this branch bypasses it.
        if (LobbyBoard* board = LobbyBoard::InstanceIfExists(); board && board->Open()) {
            engine::Log("OnShowLeaderBoard");
            return;
        }
        if (UIManager* screen = ref.Get()) screen->OnShowLeaderBoard();
    };
}

void BuildRetry(UIManager& s, GameObject* root) {
    Popup* popup = Popup::Create("Retry", root, 42, 0.5f);
    popup->CloseOnBack(Send(&s, names::kGotoLobby));  // the run is over: back leaves for the lobby
    // The panel rises in with its own clip (the end of which UIManager waits for).
    popup->SetFadeTimes(0, look::kPopupFadeOut);
    GameObject* retry = &popup->gameObject();
    // The card is a Group, so its root carries a widget; the rise clip below moves and fades this
    // root through its empty path and takes the whole card along.
    ui::UIWidget* panelWidget = Group(names::kPanel, retry, 0, 0, 640, 1000);
    GameObject* panel = &panelWidget->gameObject();
    Panel("Panel", panel, 0, 10, 640, 1010);
    ui::UILabel* title = Localize(
        Label("Title", panel, 0, 450, "Nice climb!", look::kTitleSize, kCoral, {.bold = true}),
        "Run_ResultTitle");
    // Added after Localize, because ResultTitle works on the UILocalize of its own object.
    title->gameObject().AddComponent<ResultTitle>()->screen = Ref<UIManager>(&s);
    auto* height = Localize(Hero("Label_Score", panel, 0, 355, "0M", 104, Color::White(), 6), "0M");
    s.RetryUICurrentScore = Ref<GameObject>(&height->gameObject());
    IconPicture("Icon_Best", panel, -110, 265, 48, Icon::Trophy);
    Localize(Label("Caption_Best", panel, -40, 265, "BEST", 28, kInk, {.bold = true}), "Run_Best");
    auto* best = Label("Label_Best", panel, 20, 265, "0M", 34, kInk,
                       {.bold = true, .pivot = ui::Pivot::Left});
    s.RetryUIBestScore = Ref<GameObject>(&best->gameObject());

    Localize(
        Label("Caption_Boxes", panel, 0, 200, "Present boxes", 26, look::kMuted, {.bold = true}),
        "Run_PresentBoxes");
    // The columns are at -222, -74, 74 and 222. At 132 wide and 148 apart the boxes leave gaps of
    // 16, and the small buttons further down use the same columns. Names count from 1, hence i +
    // 1.
    for (int i = 0; i < 4; ++i) {
        ui::UISprite* box =
            ListEntry(names::Box(i + 1), panel, -222.0f + 148.0f * float(i), 110, 132, 150);
        GameObject* b = &box->gameObject();
        Picture("Icon", b, 0, 18, 92, 92, "ui/present_closed", [] {
            return content::art::DrawPresentBox(content::art::PresentLook::Closed, 128);
        })->SetDepth(1);
        Label(names::kBoxMacaron, b, 0, -50, "0/30", 26, kInk, {.bold = true})->SetDepth(2);
        // The count and "OPEN!" occupy the same spot, so showing one means hiding the other. A box
        // starts with its count.
        auto* openable =
            Localize(Hero(names::kBoxOpenable, b, 0, -50, "OPEN!", 26, kGold, 3), "Run_Openable");
        openable->SetDepth(2);
        openable->gameObject().SetActive(false);
    }

    // The offer and the "Coins doubled!" line are two nodes at the same place, to be swapped once
    // the coins are doubled. The inner node wraps the button, so the button can be hidden
    // separately from the offer's node.
    GameObject* before = Node(names::kAddBefore, panel, 0, -40);
    GameObject* dubble = Node(names::kAddDouble, before);
    // The button gets empty caption options, since its content is four separate pieces laid over
    // it: video icon, "x2", coin icon and the amount. They need depth 2 to be drawn above its
    // face.
    GameObject* add = Button(names::kAddButton, dubble, 0, 0, 480, 104, ButtonStyle::Secondary, {},
                             Send(&s, names::kShowRewardADForDoubleCoin));
    IconPicture("Icon_Video", add, -180, 0, 60, Icon::Video)->SetDepth(2);
    Hero("Label_x2", add, -70, 2, "x2", 40, Color::White(), 3)->SetDepth(2);
    IconPicture("Icon_Coin", add, 40, 0, 56, Icon::Coin)->SetDepth(2);
    Hero(names::kAddCoinLabel, add, 130, 2, "0", 40, Color::White(), 3)->SetDepth(2);
    GameObject* after = Node(names::kAddAfter, panel, 0, -40);
    IconPicture("Icon", after, -150, 0, 60, Icon::Coin);
    Localize(Hero("Label", after, 30, 0, "Coins doubled!", 40, kGold, 4), "Run_CoinsDoubled");
    after->SetActive(false);

    Button("Btn_Retry", panel, 0, -175, 480, 116, ButtonStyle::Primary,
           {.text = "RETRY", .term = "Run_Retry", .icon = Icon::Retry, .size = 48},
           Send(&s, names::kReTry));

    struct Small {
        const char* name;
        Icon icon;
        const char* caption;
        const char* key;
        std::string_view handler;  // none: the share control
    };
    const Small smalls[] = {
        {"Btn_Lobby", Icon::Home, "Lobby", "Run_Lobby", names::kGotoLobby},
        {"Btn_LeaderBoard", Icon::Leaderboard, "Ranking", "Run_Ranking", names::kOnShowLeaderBoard},
        {"Btn_Achievement", Icon::Trophy, "Trophies", "Run_Goals", names::kOnShowAchievement},
        {"Btn_Share", Icon::Share, "Share", "Run_Share", {}},
    };
    // The bound of 4 is written out and has to match the rows of the table above.
    for (int i = 0; i < 4; ++i) {
        const Small& b = smalls[i];
        // A row with an empty handler gets the share action, which resolves the screen at the
        // click just as the ranking button does.
        Click click = !b.handler.empty() ? Send(&s, b.handler) : Click([ref = Ref<UIManager>(&s)] {
            if (UIManager* screen = ref.Get()) Share(*screen);
        });
        // Replaces the click made from the table's handler: ranking tries the shared boards first
        // and reaches OnShowLeaderBoard only as a fallback. The string_view compares the text of
        // the names, not their addresses.
        if (std::string_view(b.name) == "Btn_LeaderBoard") click = RankingClick(s);
        IconButton(b.name, panel, -222.0f + 148.0f * float(i), -305, 96, b.icon,
                   ButtonStyle::Secondary, {.text = b.caption, .term = b.key}, std::move(click));
    }

    // The run again, as it was, in the replay viewer.
    Button("Btn_WatchReplay", panel, 0, -440, 380, 66, ButtonStyle::Plain,
           {.text = "Watch replay", .term = "Run_WatchReplay", .icon = Icon::Video, .size = 28},
           &WatchLastRun);

    // Rises from below with an ease-out.
    auto rise = Clip(std::string(names::kRetryState));
    rise->PositionY("", {{0, -420, Ease::EaseOut}, {0.35f, 0}});
    rise->Alpha("", {{0, 0.01f, Ease::EaseOut}, {0.25f, 1}});
    // Fires at 0.35 s, the moment the card reaches its place. If the rise is made longer, this
    // time has to move with it, or the event comes while the card is still travelling.
    rise->Event(0.35f, "EndOfRetryUIAnim");
    Animate(panel, {rise});
    // The stored object is the popup, while the animator sits on its panel child; playing the rise
    // means going through the child.
    s.RetryObj = Ref<GameObject>(retry);
}

void BuildPause(UIManager& s, GameObject* root) {
    Popup* popup = Popup::Create("Pause", root, 43, 0.5f);
    GameObject* pause = popup->Content();
    Panel("Panel", pause, 0, 0, 540, 560);
    IconPicture("Icon", pause, 0, 190, 90, Icon::Pause);
    Localize(Label("Title", pause, 0, 105, "Paused", look::kTitleSize + 4, kCoral, {.bold = true}),
             "Run_Paused");
    // Resume sends the same event as the pause button in the HUD, so the handler behind it has to
    // serve both directions.
    Button("Btn_Resume", pause, 0, -20, 400, 108, ButtonStyle::Primary,
           {.text = "Resume", .term = "Run_Resume", .icon = Icon::Play, .size = 42},
           Send(&s, names::kPauseGame));
    Button("Btn_PauseLobby", pause, 0, -160, 400, 100, ButtonStyle::Secondary,
           {.text = "Lobby", .term = "Run_Lobby", .icon = Icon::Home, .size = 38},
           Send(&s, names::kGotoLobby));
    s.PauseUI = Ref<GameObject>(&popup->gameObject());
}

void BuildDoubleCoinEffect(GameObject* root) {
    // Like the start prompt, this effect has no field in UIManager and is reached by its name.
    GameObject* effect = Node("Ingame_Dubble_Coin", root, 0, -40);
    effect->AddComponent<ui::UIPanel>()->SetDepth(45);
    // The clip's name says nothing of the coins it scatters, but it is the name by which the clip
    // has to be played.
    auto clip = Clip("not enough coins");
    for (int i = 0; i < 8; ++i) {
        std::string name = "Coin" + std::to_string(i);
        IconPicture(name, effect, 0, 0, 56, Icon::Coin);
        // Eight coins, 45 degrees apart, fly out to an ellipse 220 wide and 160 high on each side,
        // raised by 60: coin 0 ends at (220, 60), coin 2 at (0, 220), coin 6 at (0, -100).
        float angle = 6.2831853f * float(i) / 8.0f;
        clip->Position(name, {{0, {0, 0, 0}, Ease::EaseOut},
                              {0.6f, {220 * std::cos(angle), 160 * std::sin(angle) + 60, 0}}});
        clip->Alpha(name, {{0, 1}, {0.4f, 1, Ease::EaseIn}, {0.8f, 0}});
    }
    // Switches the effect off at 0.85 s, just after the last coin has faded at 0.8 s, so it needs
    // no one to hide it.
    clip->Active("", {{0, true}, {0.85f, false}});
    Animate(effect, {clip});
    effect->SetActive(false);
}

}  // namespace

GameObject* CountdownContainer(GameObject* uiRoot) {
    GameObject* container = Node("ReadyGo", uiRoot, 0, 120);
    container->AddComponent<ui::UIPanel>()->SetDepth(30);
    ui::UIWidget* group = Group("ReadyGoAni", container, 0, 0, 400, 400);
    // ReadyGo and the animator share this child, while the panel and the on/off switch belong to
    // the container. Activating the container is what brings the countdown up.
    GameObject* ani = &group->gameObject();
    ani->AddComponent<ReadyGo>();
    ui::UISprite* disc = Rounded("Disc", ani, 0, 0, 300, 300, Color(1, 1, 1, 0.55f), 150, false);
    disc->SetShape(ui::SpriteShape::Circle);
    disc->SetOutline(8, Color(1, 1, 1, 0.9f));
    const char* beats[] = {"3", "2", "1", "GO"};
    auto clip = Clip("ReadyGo");
    // One beat per label, so the four of them take 3 s in all.
    constexpr float kBeat = 0.75f;
    for (int i = 0; i < 4; ++i) {
        auto* l = Hero(beats[i], ani, 0, 0, beats[i], i == 3 ? 170 : 210,
                       i == 3 ? kGold : Color::White(), 8);
        l->SetEffect(ui::LabelEffect::Outline, i == 3 ? kCoral : look::kOutline, {8, 8});
        l->SetDepth(2);
        float t0 = kBeat * float(i);
        // Each label is visible for its own beat only. "2" gets off at 0, on at 0.75, off at 1.5.
        // "3" skips the first key, which would clash with its own "on" at 0, and "GO" has no last
        // one and stays on to the end.
        std::vector<engine::Keyframe<bool>> active;
        if (i > 0) active.push_back({0, false});
        active.push_back({t0, true});
        if (i < 3) active.push_back({t0 + kBeat, false});
        clip->Active(beats[i], active);
        // The label waits at 1.7 until its beat begins, snaps to full size in 0.25 s and then
        // shrinks slowly to 0.92 until the next one takes over.
        clip->UniformScale(
            beats[i],
            {{0, 1.7f}, {t0, 1.7f, Ease::EaseOut}, {t0 + 0.25f, 1.0f}, {t0 + kBeat, 0.92f}});
    }
    // The disc swells and fades during "GO": 2.25 is three beats and 3.0 is four. These times are
    // plain numbers, so a new kBeat does not move them.
    clip->UniformScale("Disc", {{0, 0.8f, Ease::EaseOut},
                                {0.2f, 1},
                                {2.25f, 1, Ease::EaseOut},
                                {2.45f, 1.25f},
                                {3.0f, 1.3f}});
    clip->Alpha("Disc", {{0, 0.55f}, {2.25f, 0.55f, Ease::EaseIn}, {3.0f, 0}});
    clip->Event(kBeat * 4, "EndAni");
    Animate(ani, {clip})->SetUpdateMode(engine::AnimatorUpdateMode::Normal);
    container->SetActive(false);
    return container;
}

GameObject* BuildRunScreen(UIManager*& screen) {
    ui::UIRoot* uiRoot = ui::UIRoot::Create("UI Root");
    GameObject* root = &uiRoot->gameObject();
    UIManager* s = root->AddComponent<UIManager>();
    root->AddComponent<RewardManager>();
    // The caller's pointer is filled in before the helpers run.
    screen = s;
    s->UICameraObject = Ref<GameObject>(&uiRoot->Camera()->gameObject());

    GameObject* hud = Node("HUD", root);
    // Panel depth decides what is in front, not the order of building: the HUD at 10 stays above
    // the effects at 5, although the effects are added later.
    hud->AddComponent<ui::UIPanel>()->SetDepth(10);
    BuildCounters(*s, hud);
    BuildScore(*s, hud);
    BuildFeverGauge(*s, hud);
    GameObject* pause = IconButton("Btn_Pause", hud, 300, 590, 84, Icon::Pause,
                                   ButtonStyle::Secondary, {}, Send(s, names::kPauseGame));
    // Hidden from the start; the reference kept below is what lets the screen bring it in.
    pause->SetActive(false);
    s->PauseButton = Ref<GameObject>(pause);

    GameObject* effects = Node("Effects", root);
    effects->AddComponent<ui::UIPanel>()->SetDepth(5);
    BuildFeverEffects(*s, effects);
    BuildCombo(*s, effects);
    BuildBestBanner(*s, effects);
    content::effects::AddUIRoot(*uiRoot);
    content::effects::AddEffectPanels(*uiRoot, *effects);

    BuildStartPrompt(root);
    BuildTutorial(*s, root);
    BuildContinue(*s, root);
    BuildRetry(*s, root);
    BuildPause(*s, root);
    // Over the retry screen: the shared boards and the name they need.
    content::lobby::BuildBoardPopup(root, 45);
    // The higher number puts the name prompt above the boards it may be asked for from.
    content::lobby::BuildNamePrompt(root, 47);
    BuildDoubleCoinEffect(root);
    return root;
}

}  // namespace content::runscreen
