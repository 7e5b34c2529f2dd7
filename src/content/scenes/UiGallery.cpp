// "UiGallery": every widget of the UI toolkit in its states, for looking at and for screenshot
// checks — panels, labels in all four languages with a language switch, buttons (primary,
// secondary, disabled), toggles, a slider and a progress bar, procedural shapes with fills
// (a radial timer among them), a texture view, tweens, and a list of the 26 characters that
// centres the entry nearest the middle.
#include <memory>
#include <string>
#include <vector>

#include "content/ContentRegistry.h"
#include "content/art/CharacterArt.h"
#include "engine/Camera.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "ui/Localization.h"
#include "ui/TweenAlpha.h"
#include "ui/TweenScale.h"
#include "ui/UIButton.h"
#include "ui/UICamera.h"
#include "ui/UICenterOnChild.h"
#include "ui/UIGrid.h"
#include "ui/UILabel.h"
#include "ui/UILocalize.h"
#include "ui/UIPanel.h"
#include "ui/UIProgressBar.h"
#include "ui/UIRoot.h"
#include "ui/UIScrollView.h"
#include "ui/UISlider.h"
#include "ui/UISprite.h"
#include "ui/UIStyle.h"
#include "ui/UITexture.h"
#include "ui/UIToggle.h"

namespace {

using namespace engine;
using namespace ui;

GameObject* Node(const char* name, GameObject* parent, float x, float y) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().SetLocalPosition({x, y, 0});
    return go;
}

UISprite* Shape(const char* name, GameObject* parent, float x, float y, float w, float h,
                Color color, SpriteShape shape = SpriteShape::RoundedRectangle, int depth = 1) {
    auto* s = Node(name, parent, x, y)->AddComponent<UISprite>();
    s->SetSize(w, h);
    s->SetColor(color);
    s->SetShape(shape);
    s->SetDepth(depth);
    return s;
}

UISprite* Card(const char* name, GameObject* parent, float x, float y, float w, float h) {
    UISprite* s = Shape(name, parent, x, y, w, h, style::kPanel, SpriteShape::RoundedRectangle, 0);
    s->SetCornerRadius(style::kPanelRadius);
    s->SetShadow({0, -6}, 18, style::kPanelShadow);
    return s;
}

UILabel* Text(const char* name, GameObject* parent, float x, float y, const std::string& text,
              float size, Color color = style::kText, Pivot pivot = Pivot::Center, int depth = 3) {
    auto* l = Node(name, parent, x, y)->AddComponent<UILabel>();
    l->SetPivot(pivot);
    l->SetFontSize(size);
    l->SetColor(color);
    l->SetText(text);
    l->SetDepth(depth);
    return l;
}

UILabel* Term(const char* name, GameObject* parent, float x, float y, const char* key, float size,
              Color color = style::kText, Pivot pivot = Pivot::Center) {
    UILabel* l = Text(name, parent, x, y, "", size, color, pivot);
    l->gameObject().AddComponent<UILocalize>()->SetKey(key);
    return l;
}

TexturePtr CharacterTexture(int type) {
    std::string name = "UiGallery/" + content::art::CharacterArtName(type);
    if (auto t = Resources::GetTexture(name)) return t;
    auto t = std::make_shared<Texture>(
        name, content::art::DrawCharacter(type, content::art::CharacterPose::Idle, 96));
    Resources::AddTexture(name, t);
    return t;
}

// The gallery's own handlers: counts clicks, switches language, shows the centred character.
class GalleryController : public Behaviour {
public:
    void OnButton(std::string which) {
        ++clicks_;
        last_ = std::move(which);
        ShowClicks();
    }
    void OnLanguage(std::string language) {
        if (UIToggle* t = UIToggle::Current(); t && t->Value()) {
            Localization::SetLanguage(language);
            ShowClicks();
        }
    }
    void ShowClicks() {
        if (UILabel* l = clicksLabel.Get()) {
            std::string text = Localization::Get("Gallery_Clicks") + ": " + std::to_string(clicks_);
            if (!last_.empty()) text += " (" + last_ + ")";
            l->SetText(text);
        }
    }
    void OnCentred(GameObject* entry) {
        if (UISprite* old = centred.Get()) old->SetColor(Color::White());
        auto* card = entry->GetComponent<UISprite>();
        if (card) card->SetColor(Color::Hex(0xFFE1D6));
        centred = card;
        engine::Transform* nameNode = entry->transform().Find("Name");
        UILabel* name = nameNode ? nameNode->gameObject().GetComponent<UILabel>() : nullptr;
        if (UILabel* l = selectedLabel.Get(); l && name) l->SetText(name->Text());
    }
    void OnVolume() {
        if (UILabel* l = volumeLabel.Get(); l && UIProgressBar::Current()) {
            l->SetText(std::to_string(int(UIProgressBar::Current()->Value() * 100 + 0.5f)) + "%");
        }
    }
    void Start() override {
        if (UICenterOnChild* c = centre.Get()) {
            if (c->transform().ChildCount() > 3) c->CenterOn(c->transform().GetChild(3), true);
        }
    }

    Ref<UILabel> clicksLabel, selectedLabel, volumeLabel;
    Ref<UISprite> centred;
    Ref<UICenterOnChild> centre;

private:
    int clicks_ = 0;
    std::string last_;
};

UIButton* MakeButton(GalleryController* c, const char* name, GameObject* parent, float x, float y,
                     float w, float h, Color color, const char* key) {
    UISprite* bg = Shape(name, parent, x, y, w, h, color);
    bg->SetCornerRadius(style::kButtonRadius);
    bg->SetShadow({0, -4}, 10, Color(0.1f, 0.1f, 0.2f, 0.25f));
    auto* b = bg->gameObject().AddComponent<UIButton>();
    b->SetPressedScale(0.95f);
    b->onClick.push_back(EventDelegate::Bind(c, &GalleryController::OnButton, std::string(name)));
    UILabel* l = Term("Label", &bg->gameObject(), 0, 2, key, style::kBodySize, style::kTextLight);
    l->SetBold(true);
    return b;
}

UIToggle* MakeCheck(GameObject* parent, float x, float y, const char* key, bool on) {
    UISprite* box = Shape("Check", parent, x, y, 52, 52, style::kTrack);
    box->SetCornerRadius(14);
    auto* t = box->gameObject().AddComponent<UIToggle>();
    UISprite* mark = Shape("Mark", &box->gameObject(), 0, 0, 34, 34, style::kPrimary,
                           SpriteShape::RoundedRectangle, 2);
    mark->SetCornerRadius(9);
    t->SetActiveWidget(mark);
    t->Set(on, false);
    Term("Label", &box->gameObject(), 44, 0, key, style::kBodySize, style::kText, Pivot::Left);
    return t;
}

void Build() {
    UIRoot* uiRoot = UIRoot::Create("UI Root");
    GameObject* root = &uiRoot->gameObject();
    // The gallery has no scene camera: the UI camera clears the screen itself.
    Camera* cam = uiRoot->Camera()->GetCamera();
    cam->SetClearFlags(CameraClear::SolidColor);
    cam->SetBackgroundColor(Color::Hex(0xE8F6FF));
    auto* controller = root->AddComponent<GalleryController>();

    UISprite* sky = Shape("Sky", root, 0, 0, UIRoot::kWidth, UIRoot::kHeight, Color::White(),
                          SpriteShape::Rectangle, -10);
    sky->SetGradient(Color::Hex(0x9ED8FF), Color::Hex(0xE8F6FF));

    // Title bar with the language switch.
    UISprite* title = Card("Title", root, 0, 572, 680, 100);
    Term("Text", &title->gameObject(), -310, 0, "Gallery_Title", style::kTitleSize, style::kText,
         Pivot::Left)
        ->SetBold(true);
    const char* codes[] = {"EN", "KO", "JA", "ZH"};
    const char* languages[] = {"English", "Korean", "Japan", "China"};
    for (int i = 0; i < 4; ++i) {
        UISprite* chip = Shape(languages[i], &title->gameObject(), 80.0f + 74.0f * float(i), 0, 64,
                               52, style::kTrack);
        chip->SetCornerRadius(16);
        auto* t = chip->gameObject().AddComponent<UIToggle>();
        t->SetGroup(7);
        UISprite* on = Shape("On", &chip->gameObject(), 0, 0, 64, 52, style::kSecondary,
                             SpriteShape::RoundedRectangle, 2);
        on->SetCornerRadius(16);
        t->SetActiveWidget(on);
        t->Set(Localization::Language() == languages[i], false);
        t->onChange.push_back(EventDelegate::Bind(controller, &GalleryController::OnLanguage,
                                                  std::string(languages[i])));
        Text("Code", &chip->gameObject(), 0, 0, codes[i], style::kSmallSize, style::kOutline)
            ->SetBold(true);
    }

    // One line per language, whatever the current one is.
    UISprite* langs = Card("Languages", root, 0, 400, 680, 220);
    const char* names[] = {"English", "한국어", "日本語", "中文"};
    for (int i = 0; i < 4; ++i) {
        float y = 75.0f - 50.0f * float(i);
        Text("Language", &langs->gameObject(), -310, y, names[i], style::kSmallSize,
             Color::Hex(0x8A90A6), Pivot::Left);
        Text("Hello", &langs->gameObject(), -170, y,
             Localization::Get("Gallery_Hello", languages[i]), style::kBodySize, style::kText,
             Pivot::Left);
    }

    // Buttons in their states.
    UISprite* buttons = Card("Buttons", root, 0, 196, 680, 168);
    Term("Header", &buttons->gameObject(), -310, 56, "Gallery_Buttons", style::kSmallSize,
         Color::Hex(0x8A90A6), Pivot::Left);
    MakeButton(controller, "Play", &buttons->gameObject(), -220, -14, 190, 80, style::kPrimary,
               "Gallery_Play");
    MakeButton(controller, "Shop", &buttons->gameObject(), -10, -14, 190, 80, style::kSecondary,
               "Gallery_Shop");
    MakeButton(controller, "Locked", &buttons->gameObject(), 200, -14, 190, 80, style::kPrimary,
               "Gallery_Disabled")
        ->SetIsEnabled(false);
    controller->clicksLabel =
        Text("Clicks", &buttons->gameObject(), 310, 56, Localization::Get("Gallery_Clicks") + ": 0",
             style::kSmallSize, Color::Hex(0x8A90A6), Pivot::Right);

    // Toggles, slider, progress bar.
    UISprite* controls = Card("Controls", root, 0, 8, 680, 184);
    MakeCheck(&controls->gameObject(), -290, 52, "Gallery_Sound", true);
    MakeCheck(&controls->gameObject(), 40, 52, "Gallery_Vibration", false);

    Term("VolumeLabel", &controls->gameObject(), -310, -14, "Gallery_Volume", style::kBodySize,
         style::kText, Pivot::Left);
    UISprite* track = Shape("Volume", &controls->gameObject(), 60, -14, 360, 20, style::kTrack);
    track->SetCornerRadius(10);
    UISprite* fill = Shape("Fill", &track->gameObject(), 0, 0, 360, 20, style::kPrimary,
                           SpriteShape::RoundedRectangle, 2);
    fill->SetCornerRadius(10);
    fill->SetFillDirection(FillDirection::Horizontal);
    UISprite* thumb =
        Shape("Thumb", &track->gameObject(), 0, 0, 40, 40, Color::White(), SpriteShape::Circle, 4);
    thumb->SetOutline(4, style::kPrimary);
    auto* slider = track->gameObject().AddComponent<UISlider>();
    slider->SetBackground(track);
    slider->SetForeground(fill);
    slider->SetThumb(&thumb->gameObject());
    controller->volumeLabel = Text("Percent", &controls->gameObject(), 310, -14, "60%",
                                   style::kSmallSize, Color::Hex(0x8A90A6), Pivot::Right);
    slider->onChange.push_back(EventDelegate::Bind(controller, &GalleryController::OnVolume));
    slider->SetValue(0.6f);

    Term("FeverLabel", &controls->gameObject(), -310, -66, "Gallery_Fever", style::kBodySize,
         style::kText, Pivot::Left);
    UISprite* gauge = Shape("Fever", &controls->gameObject(), 60, -66, 360, 28, style::kTrack);
    gauge->SetCornerRadius(14);
    UISprite* gaugeFill = Shape("Fill", &gauge->gameObject(), 0, 0, 360, 28, Color::White(),
                                SpriteShape::RoundedRectangle, 2);
    gaugeFill->SetCornerRadius(14);
    gaugeFill->SetGradient(Color::Hex(0xFF9FC8), Color::Hex(0xFF5FA2));
    gaugeFill->SetFillDirection(FillDirection::Horizontal);
    auto* bar = gauge->gameObject().AddComponent<UIProgressBar>();
    bar->SetForeground(gaugeFill);
    bar->SetValue(0.45f);
    Text("Percent", &controls->gameObject(), 310, -66, "45%", style::kSmallSize,
         Color::Hex(0x8A90A6), Pivot::Right);

    // Shapes, fills, a texture view and two tweens.
    UISprite* shapes = Card("Shapes", root, 0, -190, 680, 180);
    GameObject* sp = &shapes->gameObject();
    UISprite* circle = Shape("Circle", sp, -270, 0, 96, 96, style::kSecondary, SpriteShape::Circle);
    TweenScale* pulse = circle->gameObject().AddComponent<TweenScale>();
    pulse->SetFrom({1, 1, 1});
    pulse->SetTo({1.12f, 1.12f, 1});
    pulse->SetDuration(0.8f);
    pulse->SetStyle(UITweener::Style::PingPong);
    pulse->SetMethod(UITweener::Method::EaseInOut);
    Shape("Ring", sp, -150, 0, 96, 96, style::kGold, SpriteShape::Ring)->SetRingThickness(14);
    // The bonus-box timer look: a track ring and a radial fill over it.
    Shape("TimerTrack", sp, -30, 0, 104, 104, style::kTrack, SpriteShape::Ring)
        ->SetRingThickness(16);
    UISprite* timer = Shape("Timer", sp, -30, 0, 104, 104, style::kPrimary, SpriteShape::Ring, 2);
    timer->SetRingThickness(16);
    timer->SetFillDirection(FillDirection::Radial360);
    timer->SetFillAmount(0.65f);
    Text("Time", sp, -30, 0, "0:5:7", style::kSmallSize, style::kText);
    UISprite* pie = Shape("Pie", sp, 90, 0, 96, 96, style::kGood, SpriteShape::Circle);
    pie->SetFillDirection(FillDirection::Radial360);
    pie->SetFillAmount(0.7f);
    UISprite* badge = Shape("Outlined", sp, 200, 22, 70, 50, style::kGold);
    badge->SetCornerRadius(14);
    badge->SetOutline(4, style::kOutline);
    Shape("VerticalTrack", sp, 200, -38, 70, 40, style::kTrack)->SetCornerRadius(10);
    UISprite* vbar = Shape("Vertical", sp, 200, -38, 70, 40, style::kSecondary,
                           SpriteShape::RoundedRectangle, 2);
    vbar->SetCornerRadius(10);
    vbar->SetFillDirection(FillDirection::Vertical);
    vbar->SetFillAmount(0.5f);
    auto* tex = Node("Texture", sp, 290, 0)->AddComponent<UITexture>();
    tex->SetMainTexture(CharacterTexture(25));
    tex->SetSize(96, 96);
    tex->SetDepth(2);

    // The character list: drag or fling it; the entry nearest the middle is centred.
    UISprite* list = Card("List", root, 0, -452, 680, 300);
    Term("Header", &list->gameObject(), -310, 118, "Gallery_Characters", style::kSmallSize,
         Color::Hex(0x8A90A6), Pivot::Left);
    Term("SelectedHeader", &list->gameObject(), 90, 118, "Gallery_Selected", style::kSmallSize,
         Color::Hex(0x8A90A6), Pivot::Right);
    controller->selectedLabel = Text("Selected", &list->gameObject(), 110, 118, "",
                                     style::kSmallSize, style::kPrimary, Pivot::Left);
    controller->selectedLabel->SetBold(true);
    GameObject* scroll = Node("ChracterScroll", &list->gameObject(), 0, -18);
    auto* panel = scroll->AddComponent<UIPanel>();
    panel->SetDepth(1);
    panel->SetClipping(Clipping::Clip);
    panel->SetClipRegion({0, 0}, {640, 220});
    scroll->AddComponent<UIScrollView>()->SetMovement(UIScrollView::Movement::Horizontal);
    GameObject* grid = Node("Grid", scroll, 0, 0);
    auto* g = grid->AddComponent<UIGrid>();
    g->SetCellSize(150, 200);
    auto* centre = grid->AddComponent<UICenterOnChild>();
    centre->SetOnCenter(controller,
                        [controller](GameObject* entry) { controller->OnCentred(entry); });
    controller->centre = centre;
    for (int i = 0; i < content::art::kCharacterCount; ++i) {
        std::string name = content::art::CharacterArtName(i);
        UISprite* card = Shape(name.c_str(), grid, 0, 0, 132, 190, Color::White(),
                               SpriteShape::RoundedRectangle, 0);
        card->SetCornerRadius(22);
        card->SetOutline(3, Color::Hex(0xD5DCEA));
        auto* face = Node("UITexture", &card->gameObject(), 0, 22)->AddComponent<UITexture>();
        face->SetMainTexture(CharacterTexture(i));
        face->SetSize(104, 104);
        face->SetDepth(1);
        UILabel* label =
            Text("Name", &card->gameObject(), 0, -62, name, style::kSmallSize, style::kText);
        label->SetOverflow(Overflow::ShrinkContent);
        label->SetSize(120, 34);
    }
    // The arrow under the centred entry breathes.
    UISprite* arrow = Shape("Arrow_Img", &list->gameObject(), 0, -138, 44, 10, style::kPrimary);
    arrow->SetCornerRadius(5);
    arrow->SetDepth(2);
    TweenAlpha* breathe = arrow->gameObject().AddComponent<TweenAlpha>();
    breathe->SetFrom(1);
    breathe->SetTo(0.35f);
    breathe->SetDuration(0.9f);
    breathe->SetStyle(UITweener::Style::PingPong);
}

}  // namespace

static const content::SceneRegistration kScene("UiGallery", &Build);
