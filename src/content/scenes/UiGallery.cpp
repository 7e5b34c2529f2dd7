// "UiGallery": every widget of the UI toolkit in its states, for looking at and for screenshot
// checks — panels, labels in all four languages with a language switch, buttons (primary,
// secondary, gold, disabled, a toast and a notice), toggles, a slider and a progress bar,
// procedural shapes with fills (a radial timer among them), a texture view, tweens, and a list of
// the 26 characters that centres the entry nearest the middle.
#include <memory>
#include <string>
#include <vector>

#include "content/ContentRegistry.h"
#include "content/art/CharacterArt.h"
#include "content/effects/EffectLayers.h"
#include "content/kit/Kit.h"
#include "engine/Camera.h"
#include "engine/World.h"
#include "ui/Localization.h"
#include "ui/TweenAlpha.h"
#include "ui/TweenScale.h"
#include "ui/UIButton.h"
#include "ui/UICamera.h"
#include "ui/UICenterOnChild.h"
#include "ui/UIGrid.h"
#include "ui/UILabel.h"
#include "ui/UIPanel.h"
#include "ui/UIProgressBar.h"
#include "ui/UIRoot.h"
#include "ui/UIScrollView.h"
#include "ui/UISlider.h"
#include "ui/UISprite.h"
#include "ui/UITexture.h"
#include "ui/UIToggle.h"

namespace {

using namespace engine;
using namespace ui;
namespace kit = content::kit;
namespace look = content::kit::look;

// A shape of the toolkit (the gallery shows every one) drawn with the kit.
UISprite* Shape(const char* name, GameObject* parent, float x, float y, float w, float h,
                Color color, SpriteShape shape = SpriteShape::RoundedRectangle, int depth = 1) {
    // Rounded supplies the basic sprite, then the shape and depth are overridden, so circles,
    // rings and plain rectangles share one path. The default depth of 1 puts a shape above a Card,
    // which sits at 0.
    UISprite* s = kit::Rounded(name, parent, x, y, w, h, color);
    s->SetShape(shape);
    s->SetDepth(depth);
    return s;
}

// The cache key comes from the character's art name, so the texture view and the list entry for
// the same type ask for one shared picture. It is drawn at 96 and also shown at 104 in the list.
TexturePtr CharacterTexture(int type) {
    return kit::CachedTexture("UiGallery/" + content::art::CharacterArtName(type), [type] {
        return content::art::DrawCharacter(type, content::art::CharacterPose::Idle, 96);
    });
}

// A section's background. Depth 0 leaves room for the shapes and labels placed on it, and the
// callers position those relative to the card's centre.
UISprite* Card(const char* name, GameObject* parent, float x, float y, float w, float h) {
    UISprite* s = kit::Panel(name, parent, x, y, w, h);
    s->SetDepth(0);
    return s;
}

// Takes a term rather than finished text. The pivot decides which end of the text x fixes: the
// left for section headers, the right for the one that ends just before the selected name.
UILabel* Header(const char* name, GameObject* parent, float x, float y, const char* term,
                Pivot pivot = Pivot::Left) {
    return kit::Term(name, parent, x, y, term, look::kSmallSize, look::kMuted, {.pivot = pivot});
}

// The gallery's own handlers: counts clicks, switches language, shows the centred character.
class GalleryController : public Behaviour {
public:
    // Takes the name by value so it can be moved into last_; the count and the name are both
    // updated before the label is rebuilt from them.
    void OnButton(std::string which) {
        ++clicks_;
        last_ = std::move(which);
        ShowClicks();
    }
    // A change can also be reported by the chip that is being switched off, so only a toggle whose
    // value is now true may set the language. The click line is then rebuilt by hand, since it is
    // composed text and not a term.
    void OnLanguage(std::string language) {
        if (UIToggle* t = UIToggle::Current(); t && t->Value()) {
            Localization::SetLanguage(language);
            ShowClicks();
        }
    }
    // Rebuilds the whole line from the two fields: a third click, made on Shop, gives the
    // localised word followed by ": 3 (Shop)". Before the first click last_ is empty and the
    // brackets are left out.
    void ShowClicks() {
        if (UILabel* l = clicksLabel.Get()) {
            std::string text = Localization::Get("Gallery_Clicks") + ": " + std::to_string(clicks_);
            if (!last_.empty()) text += " (" + last_ + ")";
            l->SetText(text);
        }
    }
    // The old highlight is cleared before the new one is set, so an entry that is centred twice in
    // a row ends up highlighted. On the first call no card is remembered yet, so HighlightEntry
    // has to accept an empty one.
    void OnCentred(GameObject* entry) {
        kit::HighlightEntry(centred.Get(), false);
        auto* card = entry->GetComponent<UISprite>();
        kit::HighlightEntry(card, true);
        centred = card;
        // Relies on the label being a direct child called "Name", as the list loop in Build
        // creates it. Without it the highlight still moves but the selected text stays as it was.
        engine::Transform* nameNode = entry->transform().Find("Name");
        UILabel* name = nameNode ? nameNode->gameObject().GetComponent<UILabel>() : nullptr;
        if (UILabel* l = selectedLabel.Get(); l && name) l->SetText(name->Text());
    }
    // Reads the bar that is reporting the change and does nothing outside such a report. Adding
    // 0.5 before the cast rounds to the nearest percent: 0.456 gives 46.1, shown as 46%.
    void OnVolume() {
        if (UILabel* l = volumeLabel.Get(); l && UIProgressBar::Current()) {
            l->SetText(std::to_string(int(UIProgressBar::Current()->Value() * 100 + 0.5f)) + "%");
        }
    }
    // Begins the list on its fourth entry, index 3; with three entries or fewer the child does not
    // exist and the list is left where it is.
    void Start() override {
        if (UICenterOnChild* c = centre.Get()) {
            if (c->transform().ChildCount() > 3) c->CenterOn(c->transform().GetChild(3), true);
        }
    }

    // Build fills these in, except centred, which OnCentred sets. The labels and centre are
    // checked before use, so a missing widget skips its update.
    Ref<UILabel> clicksLabel, selectedLabel, volumeLabel;
    Ref<UISprite> centred;
    Ref<UICenterOnChild> centre;

private:
    int clicks_ = 0;
    std::string last_;
};

// The object's name doubles as the text OnButton reports, while key only supplies the caption. The
// click handler holds a Ref and its own copy of the name, so a click after the controller has gone
// does nothing.
GameObject* MakeButton(GalleryController* c, const char* name, GameObject* parent, float x, float y,
                       float w, float h, kit::ButtonStyle style, const char* key) {
    Ref<GalleryController> ref(c);
    return kit::Button(name, parent, x, y, w, h, style, {.term = key, .size = look::kBodySize},
                       [ref, which = std::string(name)] {
                           if (GalleryController* g = ref.Get()) g->OnButton(which);
                       });
}

// The box itself carries the toggle and the smaller mark on top shows the on state. The mark is
// handed over before Set, so the starting value has a widget to act on.
UIToggle* MakeCheck(GameObject* parent, float x, float y, const char* key, bool on) {
    UISprite* box = Shape("Check", parent, x, y, 52, 52, look::kTrack);
    box->SetCornerRadius(14);
    auto* t = box->gameObject().AddComponent<UIToggle>();
    UISprite* mark = Shape("Mark", &box->gameObject(), 0, 0, 34, 34, look::kPrimary,
                           SpriteShape::RoundedRectangle, 2);
    mark->SetCornerRadius(9);
    t->SetActiveWidget(mark);
    t->Set(on, false);
    kit::Term("Label", &box->gameObject(), 44, 0, key, look::kBodySize, look::kText,
              {.pivot = Pivot::Left});
    return t;
}

void Build() {
    UIRoot* uiRoot = UIRoot::Create("UI Root");
    GameObject* root = &uiRoot->gameObject();
    content::effects::AddUIRoot(*uiRoot);
    // The gallery has no scene camera: the UI camera clears the screen itself.
    Camera* cam = uiRoot->Camera()->GetCamera();
    cam->SetClearFlags(CameraClear::SolidColor);
    cam->SetBackgroundColor(Color::Hex(0xE8F6FF));
    // Created before the widgets, because their handlers are bound to this pointer as they are
    // built.
    auto* controller = root->AddComponent<GalleryController>();

    // Depth -10 keeps the sky behind the cards at 0. The sprite's own colour is white, leaving the
    // colours to the gradient.
    UISprite* sky = Shape("Sky", root, 0, 0, UIRoot::kWidth, UIRoot::kHeight, Color::White(),
                          SpriteShape::Rectangle, -10);
    sky->SetGradient(Color::Hex(0x9ED8FF), Color::Hex(0xE8F6FF));

    // Title bar with the language switch.
    UISprite* title = Card("Title", root, 0, 572, 680, 100);
    kit::Term("Text", &title->gameObject(), -310, 0, "Gallery_Title", look::kTitleSize, look::kText,
              {.pivot = Pivot::Left})
        ->SetBold(true);
    // codes, languages and the names array further down share one order, so an added language
    // needs an entry in each and a higher limit in both loops.
    const char* codes[] = {"EN", "KO", "JA", "ZH"};
    // These are the identifiers Localization uses, compared with Language() and passed to
    // SetLanguage and Get, so their spelling matters; what the user sees comes from codes and
    // names.
    const char* languages[] = {"English", "Korean", "Japan", "China"};
    for (int i = 0; i < 4; ++i) {
        // The chips are centred at 80, 154, 228 and 302. At 64 wide they leave gaps of 10, and the
        // last ends at 334, just inside the card's right edge at 340.
        UISprite* chip = Shape(languages[i], &title->gameObject(), 80.0f + 74.0f * float(i), 0, 64,
                               52, look::kTrack);
        chip->SetCornerRadius(16);
        auto* t = chip->gameObject().AddComponent<UIToggle>();
        // One group for the four chips makes them exclusive. The check boxes from MakeCheck get no
        // group and so switch independently.
        t->SetGroup(7);
        UISprite* on = Shape("On", &chip->gameObject(), 0, 0, 64, 52, look::kSecondary,
                             SpriteShape::RoundedRectangle, 2);
        on->SetCornerRadius(16);
        t->SetActiveWidget(on);
        // Set before the handler is attached on the next line, so showing the current language at
        // start-up cannot call OnLanguage.
        t->Set(Localization::Language() == languages[i], false);
        t->onChange.push_back(EventDelegate::Bind(controller, &GalleryController::OnLanguage,
                                                  std::string(languages[i])));
        // Above the chip's "on" shape.
        kit::Label("Code", &chip->gameObject(), 0, 0, codes[i], look::kSmallSize, look::kOutline,
                   {.bold = true})
            ->SetDepth(3);
    }

    // One line per language, whatever the current one is.
    UISprite* langs = Card("Languages", root, 0, 400, 680, 220);
    const char* names[] = {"English", "한국어", "日本語", "中文"};
    for (int i = 0; i < 4; ++i) {
        // Gives rows at 75, 25, -25 and -75, even about the card's centre.
        float y = 75.0f - 50.0f * float(i);
        kit::Label("Language", &langs->gameObject(), -310, y, names[i], look::kSmallSize,
                   look::kMuted, {.pivot = Pivot::Left});
        // Asks for the greeting in a named language and places it as a plain label, so the row
        // keeps its language when the switch above is used.
        kit::Label("Hello", &langs->gameObject(), -170, y,
                   Localization::Get("Gallery_Hello", languages[i]), look::kBodySize, look::kText,
                   {.pivot = Pivot::Left});
    }

    // Buttons in their states.
    UISprite* buttons = Card("Buttons", root, 0, 196, 680, 168);
    Header("Header", &buttons->gameObject(), -310, 56, "Gallery_Buttons");
    // The kit's button styles; the gold one shows a toast, the round one a notice popup.
    GameObject* bp = &buttons->gameObject();
    MakeButton(controller, "Play", bp, -250, -14, 140, 80, kit::ButtonStyle::Primary,
               "Gallery_Play");
    MakeButton(controller, "Shop", bp, -100, -14, 140, 80, kit::ButtonStyle::Secondary,
               "Gallery_Shop");
    // This button and the notice button have their own handlers and bypass OnButton, so pressing
    // them does not change the click count.
    kit::Button("Toast", bp, 50, -14, 140, 80, kit::ButtonStyle::Gold,
                {.text = "Toast", .term = "Gallery_Toast", .size = look::kBodySize},
                [] { kit::Toast::ShowTerm("Toast_ScreenshotSaved"); });
    // Gets the same handler as Play and Shop; only the style sets it apart.
    MakeButton(controller, "Locked", bp, 200, -14, 140, 80, kit::ButtonStyle::Disabled,
               "Gallery_Disabled");
    kit::IconButton("Btn_Notice", bp, 305, -14, 64, content::art::Icon::Star,
                    kit::ButtonStyle::Secondary, {},
                    [] { kit::Notice::ShowTerms("Gallery_Title", "Gallery_Hello"); });
    // Written out in the same form ShowClicks produces for zero clicks, because nothing calls
    // ShowClicks until the first click or language change.
    controller->clicksLabel = kit::Label("Clicks", &buttons->gameObject(), 310, 56,
                                         Localization::Get("Gallery_Clicks") + ": 0",
                                         look::kSmallSize, look::kMuted, {.pivot = Pivot::Right});

    // Toggles, slider, progress bar.
    UISprite* controls = Card("Controls", root, 0, 8, 680, 184);
    // The two check boxes have no change handler: they show their state and affect nothing else.
    MakeCheck(&controls->gameObject(), -290, 52, "Gallery_Sound", true);
    MakeCheck(&controls->gameObject(), 40, 52, "Gallery_Vibration", false);

    kit::Term("VolumeLabel", &controls->gameObject(), -310, -14, "Gallery_Volume", look::kBodySize,
              look::kText, {.pivot = Pivot::Left});
    // Track and fill have the same size and centre, so a full slider covers its track exactly. The
    // depths of 1, 2 and 4 stack track, fill and thumb in that order.
    UISprite* track = Shape("Volume", &controls->gameObject(), 60, -14, 360, 20, look::kTrack);
    track->SetCornerRadius(10);
    UISprite* fill = Shape("Fill", &track->gameObject(), 0, 0, 360, 20, look::kPrimary,
                           SpriteShape::RoundedRectangle, 2);
    fill->SetCornerRadius(10);
    fill->SetFillDirection(FillDirection::Horizontal);
    UISprite* thumb =
        Shape("Thumb", &track->gameObject(), 0, 0, 40, 40, Color::White(), SpriteShape::Circle, 4);
    thumb->SetOutline(4, look::kPrimary);
    auto* slider = track->gameObject().AddComponent<UISlider>();
    slider->SetBackground(track);
    slider->SetForeground(fill);
    slider->SetThumb(&thumb->gameObject());
    controller->volumeLabel = kit::Label("Percent", &controls->gameObject(), 310, -14, "60%",
                                         look::kSmallSize, look::kMuted, {.pivot = Pivot::Right});
    // The label, the slider's parts and this handler are all in place before the value is set, so
    // a change reported by SetValue can already update the percentage. The label's initial "60%"
    // agrees with the 0.6 in any case.
    slider->onChange.push_back(EventDelegate::Bind(controller, &GalleryController::OnVolume));
    slider->SetValue(0.6f);

    kit::Term("FeverLabel", &controls->gameObject(), -310, -66, "Gallery_Fever", look::kBodySize,
              look::kText, {.pivot = Pivot::Left});
    // Built like the slider but without a thumb or handler. Its "45%" is fixed text, so it must be
    // edited together with the value given to the bar.
    UISprite* gauge = Shape("Fever", &controls->gameObject(), 60, -66, 360, 28, look::kTrack);
    gauge->SetCornerRadius(14);
    UISprite* gaugeFill = Shape("Fill", &gauge->gameObject(), 0, 0, 360, 28, Color::White(),
                                SpriteShape::RoundedRectangle, 2);
    gaugeFill->SetCornerRadius(14);
    gaugeFill->SetGradient(Color::Hex(0xFF9FC8), Color::Hex(0xFF5FA2));
    gaugeFill->SetFillDirection(FillDirection::Horizontal);
    auto* bar = gauge->gameObject().AddComponent<UIProgressBar>();
    bar->SetForeground(gaugeFill);
    bar->SetValue(0.45f);
    kit::Label("Percent", &controls->gameObject(), 310, -66, "45%", look::kSmallSize, look::kMuted,
               {.pivot = Pivot::Right});

    // Shapes, fills, a texture view and two tweens.
    UISprite* shapes = Card("Shapes", root, 0, -190, 680, 180);
    GameObject* sp = &shapes->gameObject();
    UISprite* circle = Shape("Circle", sp, -270, 0, 96, 96, look::kSecondary, SpriteShape::Circle);
    // Swings between full size and 1.12 times it, so the 96-unit circle reaches about 107.5 at its
    // widest; neighbouring shapes need to stay clear of that.
    TweenScale* pulse = circle->gameObject().AddComponent<TweenScale>();
    pulse->SetFrom({1, 1, 1});
    pulse->SetTo({1.12f, 1.12f, 1});
    pulse->SetDuration(0.8f);
    pulse->SetStyle(UITweener::Style::PingPong);
    pulse->SetMethod(UITweener::Method::EaseInOut);
    Shape("Ring", sp, -150, 0, 96, 96, look::kGold, SpriteShape::Ring)->SetRingThickness(14);
    // The bonus-box timer.
    kit::Timer* timer = kit::Timer::Create("Timer", sp, -30, 0, 104);
    // The dial and its text are set separately and neither is worked out from the other, so a
    // caller with a running timer has to update both.
    timer->SetFraction(0.65f);
    timer->SetText(kit::Timer::Format(307));
    UISprite* pie = Shape("Pie", sp, 90, 0, 96, 96, look::kGood, SpriteShape::Circle);
    pie->SetFillDirection(FillDirection::Radial360);
    // 0.7 of a full turn fills 252 of the 360 degrees.
    pie->SetFillAmount(0.7f);
    UISprite* badge = Shape("Outlined", sp, 200, 22, 70, 50, look::kGold);
    badge->SetCornerRadius(14);
    badge->SetOutline(4, look::kOutline);
    Shape("VerticalTrack", sp, 200, -38, 70, 40, look::kTrack)->SetCornerRadius(10);
    // Same place and size as VerticalTrack but one depth higher, so the track shows wherever the
    // fill stops: at 0.5, 20 of the 40 units of height are covered.
    UISprite* vbar =
        Shape("Vertical", sp, 200, -38, 70, 40, look::kSecondary, SpriteShape::RoundedRectangle, 2);
    vbar->SetCornerRadius(10);
    vbar->SetFillDirection(FillDirection::Vertical);
    vbar->SetFillAmount(0.5f);
    auto* tex = kit::Node("Texture", sp, 290, 0)->AddComponent<UITexture>();
    // Index 25 is the last of the characters, so it must stay below kCharacterCount if the set
    // ever shrinks.
    tex->SetMainTexture(CharacterTexture(25));
    tex->SetSize(96, 96);
    tex->SetDepth(2);

    // The character list: drag or fling it; the entry nearest the middle is centred.
    UISprite* list = Card("List", root, 0, -452, 680, 300);
    Header("Header", &list->gameObject(), -310, 118, "Gallery_Characters");
    Header("SelectedHeader", &list->gameObject(), 90, 118, "Gallery_Selected", Pivot::Right);
    controller->selectedLabel =
        kit::Label("Selected", &list->gameObject(), 110, 118, "", look::kSmallSize, look::kPrimary,
                   {.pivot = Pivot::Left});
    controller->selectedLabel->SetBold(true);
    GameObject* scroll = kit::Node("ChracterScroll", &list->gameObject(), 0, -18);
    auto* panel = scroll->AddComponent<UIPanel>();
    panel->SetDepth(1);
    panel->SetClipping(Clipping::Clip);
    // The window is 640 wide in a 680 card, a margin of 20 on each side. With cells of 150 a
    // little over four entries fit across, and its height of 220 clears the 190-high entries.
    panel->SetClipRegion({0, 0}, {640, 220});
    scroll->AddComponent<UIScrollView>()->SetMovement(UIScrollView::Movement::Horizontal);
    GameObject* grid = kit::Node("Grid", scroll, 0, 0);
    auto* g = grid->AddComponent<UIGrid>();
    // Cells are larger than the 132 by 190 entries, which leaves 18 between neighbours. The
    // entries are all created at 0, 0 and depend on the grid to spread them out.
    g->SetCellSize(150, 200);
    auto* centre = grid->AddComponent<UICenterOnChild>();
    // The lambda keeps a bare pointer, unlike the Ref in MakeButton; the controller sits on the
    // root object and the grid hangs beneath that same root.
    centre->SetOnCenter(controller,
                        [controller](GameObject* entry) { controller->OnCentred(entry); });
    controller->centre = centre;
    for (int i = 0; i < content::art::kCharacterCount; ++i) {
        std::string name = content::art::CharacterArtName(i);
        // OnCentred expects this card's UISprite on the entry object itself, so the face and name
        // go in as children and the entry stays the grid's direct child.
        UISprite* card = kit::ListEntry(name, grid, 0, 0, 132, 190);
        auto* face = kit::Node("UITexture", &card->gameObject(), 0, 22)->AddComponent<UITexture>();
        face->SetMainTexture(CharacterTexture(i));
        face->SetSize(104, 104);
        face->SetDepth(1);
        UILabel* label =
            kit::Label("Name", &card->gameObject(), 0, -62, name, look::kSmallSize, look::kText);
        // Long names shrink to fit 120 by 34 instead of spilling over the 132-wide card. OnCentred
        // copies the text itself, so the selected label gets the whole name.
        label->SetOverflow(Overflow::ShrinkContent);
        label->SetSize(120, 34);
    }
    // The arrow under the centred entry breathes.
    UISprite* arrow = Shape("Arrow_Img", &list->gameObject(), 0, -138, 44, 10, look::kPrimary);
    arrow->SetCornerRadius(5);
    arrow->SetDepth(2);
    // Fades between full and 0.35 opacity and back, so the arrow never disappears completely.
    TweenAlpha* breathe = arrow->gameObject().AddComponent<TweenAlpha>();
    breathe->SetFrom(1);
    breathe->SetTo(0.35f);
    breathe->SetDuration(0.9f);
    breathe->SetStyle(UITweener::Style::PingPong);
}

}  // namespace

// Constructing this static object registers Build under the scene's name; Build itself is only
// passed as a pointer here, not run.
static const content::SceneRegistration kScene("UiGallery", &Build);
