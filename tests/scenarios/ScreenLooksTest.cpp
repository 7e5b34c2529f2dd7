// What a player sees on the lobby and run screens, measured with the real fonts: words fit the
// buttons and ribbons they sit on in every language, windows are opaque, shades cover the
// screen. Each screen shows all its popups at once so that one pass measures them all.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/gameservices/GameServicesScreen.h"
#include "content/kit/Popup.h"
#include "data/Util.h"
#include "engine/DrawList.h"
#include "engine/PreferenceStore.h"
#include "engine/World.h"
#include "engine/backend/sdl/FontLocator.h"
#include "engine/backend/sdl/TextRasterizer.h"
#include "lobby/ListCharacter.h"
#include "lobby/UIManagerHousing.h"
#include "online/GPGSMng.h"
#include "platform/gameservices/LocalGameServices.h"
#include "ui/Localization.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

#include "../lobby/LobbySceneFixture.h"

namespace {

using engine::GameObject;

// Text measured as the SDL backend draws it.
class FontMeasurer final : public engine::ITextMeasurer {
public:
    // Shares ownership of the rasterizer with the fixture, so it stays alive as long as either of
    // them holds it.
    explicit FontMeasurer(std::shared_ptr<engine::sdl::TextRasterizer> text)
        : text_(std::move(text)) {}
    engine::Vector2 Measure(const std::string& text, float fontSize, float wrapWidth,
                            bool bold) override {
        // The size is rounded to a whole number and kept at 1 or more: 17.6 measures as 18, and
        // 0.3, which rounds to 0, measures as 1.
        return text_->Measure(text, std::max(1, int(std::lround(fontSize))), wrapWidth, bold);
    }

private:
    std::shared_ptr<engine::sdl::TextRasterizer> text_;
};

// The names Localization::SetLanguage is called with; every test that loops over languages uses
// this list or the same names in another order.
const char* const kLanguages[] = {"English", "Korean", "Japan", "China"};

// Gives 0 for a button without a "Label", so a depth compared with it then only has to be above 0.
int ButtonCaptionDepth(GameObject* button) {
    GameObject* caption = Util::FindChild(button, "Label");
    return caption ? caption->GetComponent<ui::UILabel>()->Depth() : 0;
}

// Climbs from the object to the root and puts each name in front, giving for instance
// "/Root/Panel/Btn". Failure messages use it because many buttons and ribbons share their names.
std::string PathOf(const GameObject* o) {
    std::string path;
    for (; o; o = o->Parent()) path = "/" + o->Name() + path;
    return path;
}

// The fixture replaces the engine's text measuring with the real fonts, so the label sizes the
// tests read are those of drawn text. A test fills the store, loads a scene, opens what it wants
// to see and steps some frames before it measures. The shared checks skip what they can't measure
// and then demand a minimum count, so a scene where nothing was found fails instead of passing.
class ScreenLooks : public LobbyScene {
protected:
    void SetUp() override {
        LobbyScene::SetUp();
        ASSERT_EQ(TTF_Init(), 0);
        // SDL_ttf has to be initialised before the rasterizer is made, and the rasterizer must be
        // usable before the engine is switched to it.
        text_ = std::make_shared<engine::sdl::TextRasterizer>(engine::sdl::LocateFonts());
        ASSERT_TRUE(text_->Usable());
        engine::TextMetrics::Use(std::make_shared<FontMeasurer>(text_));
    }
    void TearDown() override {
        // The order matters: the scene goes while its labels can still be measured, then the
        // engine's measurer and the fixture's own pointer let go of the rasterizer. TTF_Quit comes
        // last because fonts must not outlive the library.
        LobbyScene::TearDown();
        engine::TextMetrics::Use(nullptr);
        text_.reset();
        TTF_Quit();
    }

    // Every kit popup of the scene shown and grown in.
    void ShowEveryPopup() {
        // The true argument includes inactive popups, which is what most closed ones are expected
        // to be; the frames after it let them grow to full size.
        for (auto* p : engine::World::Get().FindObjectsOfType<content::kit::Popup>(true)) p->Show();
        Step(30);
    }

    // Searches through widgets, so an object of that name without a widget is not returned.
    static std::vector<GameObject*> Shown(const char* name) {
        std::vector<GameObject*> out;
        for (auto* w : engine::World::Get().FindObjectsOfType<ui::UIWidget>())
            if (w->gameObject().Name() == name) out.push_back(&w->gameObject());
        return out;
    }

    // Every kit button on screen: its words on one line, inside the button, at a readable size.
    static void ExpectButtonWordsFit(const std::string& where) {
        int checked = 0;
        for (auto* button : engine::World::Get().FindObjectsOfType<ui::UIButton>()) {
            GameObject* o = &button->gameObject();
            auto* body = o->GetComponent<ui::UISprite>();
            GameObject* captionObject = Util::FindChild(o, "Label");
            // FindChild also reaches deeper descendants, so the parent check rejects a "Label"
            // that belongs to something nested in the button. Round buttons are left out because
            // the width rule below assumes a straight-sided body.
            if (!body || body->Shape() == ui::SpriteShape::Circle || !captionObject ||
                captionObject->Parent() != o || !captionObject->ActiveInHierarchy())
                continue;
            auto* caption = captionObject->GetComponent<ui::UILabel>();
            if (!caption || caption->ProcessedText().empty()) continue;
            ++checked;
            engine::Vector2 printed = caption->PrintedSize();
            // Measuring the same words at the same size with a wrap width of 0 gives the height of
            // a single line, the yardstick for whether the caption wrapped.
            engine::Vector2 oneLine = engine::TextMetrics::Measure(
                caption->ProcessedText(), caption->FinalFontSize(), 0, caption->Bold());
            float x = caption->transform().LocalPosition().x;
            std::string what = where + " " + PathOf(o) + " \"" + caption->ProcessedText() + "\"";
            EXPECT_LE(printed.y, oneLine.y + 0.5f) << what << ": wraps";
            // Adds the caption's offset to half its printed width to get its farthest end from the
            // button's centre, and keeps 8 free at the edge. On a 200 wide button a caption 150
            // wide at x 10 reaches 85 of the allowed 92; at 170 wide it reaches 95 and fails.
            EXPECT_LE(std::abs(x) + printed.x * 0.5f, body->Width() * 0.5f - 8) << what;
            EXPECT_LE(printed.y, body->Height()) << what;
            // Captions may shrink to fit their button, so without this floor the width check could
            // be met by unreadably small words.
            EXPECT_GE(caption->FinalFontSize(), 18) << what << ": shrunk too far";
        }
        // At least six buttons must have been measured, or the skips above could empty the check
        // unnoticed.
        EXPECT_GT(checked, 5) << where;
    }

    // Every title ribbon on screen holds its title on one line, clear of its rounded ends.
    static void ExpectRibbonTitlesFit(const std::string& where) {
        int checked = 0;
        for (GameObject* ribbon : Shown("Ribbon")) {
            // The title is a neighbour of the ribbon, not its child, so the search starts at the
            // ribbon's parent.
            GameObject* titleObject = Util::FindChild(ribbon->Parent(), "Title");
            auto* band = ribbon->GetComponent<ui::UISprite>();
            auto* title = titleObject ? titleObject->GetComponent<ui::UILabel>() : nullptr;
            if (!band || !title || !titleObject->ActiveInHierarchy()) continue;
            ++checked;
            std::string what = where + " " + PathOf(ribbon) + " \"" + title->ProcessedText() + "\"";
            engine::Vector2 oneLine = engine::TextMetrics::Measure(
                title->ProcessedText(), title->FinalFontSize(), 0, title->Bold());
            EXPECT_LE(title->PrintedSize().y, oneLine.y + 0.5f) << what << ": wraps";
            // Half the band's height is kept free in all, a quarter at each end for a centred
            // title: a band of 400 by 80 takes a title up to 360 wide.
            EXPECT_LE(title->PrintedSize().x, band->Width() - band->Height() * 0.5f) << what;
            EXPECT_GE(title->FinalFontSize(), 26) << what << ": shrunk too far";
        }
        EXPECT_GT(checked, 3) << where;
    }

    std::shared_ptr<engine::sdl::TextRasterizer> text_;
};

// A lobby where every present box shows another of its four states.
void PrepareLobby(engine::PreferenceStore& store) {
    // Call this before Load, so the scene starts with these values. The coin test deletes the same
    // attendance key when it wants the daily gift window to show.
    store.SetInt("AttendanceCheck", 999999);
    store.SetInt("IsFirstLoad", 1);
    for (int i = 0; i < 4; ++i) store.SetInt("PresentBoxState" + std::to_string(i), i);
}

TEST_F(ScreenLooks, LobbyWordsFitTheirButtonsAndRibbonsInEveryLanguage) {
    PrepareLobby(store());
    Load();
    ShowEveryPopup();
    // The language changes on the live scene with every popup still open, so this also covers
    // labels that have to refresh. The two frames let them do so before they are measured.
    for (const char* language : kLanguages) {
        ui::Localization::SetLanguage(language);
        Step(2);
        ExpectButtonWordsFit(std::string("Loby ") + language);
        ExpectRibbonTitlesFit(std::string("Loby ") + language);
    }
}

TEST_F(ScreenLooks, RunScreenWordsFitTheirButtonsInEveryLanguage) {
    store().SetInt("ShowTutorial", 1);
    Load("SampleScene");
    // The popups stay open through all four languages, so the scene is loaded only once.
    ShowEveryPopup();
    for (const char* language : kLanguages) {
        ui::Localization::SetLanguage(language);
        Step(2);
        ExpectButtonWordsFit(std::string("SampleScene ") + language);
    }
}

// A window over a screen hides what lies behind it: its body (the largest sprite that is not
// the shade) is fully opaque once it has grown in.
TEST_F(ScreenLooks, PopupWindowsAreOpaque) {
    for (const char* scene : {"Loby", "SampleScene"}) {
        // The second round starts from an empty world, so the popups found below belong to the
        // scene just loaded.
        engine::World::Get().Reset();
        PrepareLobby(store());
        Load(scene);
        // Collected before they are shown, inactive ones included. The raw pointers hold only
        // until the next round resets the world.
        auto popups = engine::World::Get().FindObjectsOfType<content::kit::Popup>(true);
        ASSERT_GE(popups.size(), 4u) << scene;
        ShowEveryPopup();
        for (auto* popup : popups) {
            ui::UISprite* body = nullptr;
            for (auto* s : popup->gameObject().GetComponentsInChildren<ui::UISprite>()) {
                // A shade or blocker can be larger than the window itself and is see-through by
                // design, so it must not be picked as the body.
                if (s->gameObject().Name() == "Shade" || s->gameObject().Name() == "Blocker")
                    continue;
                // Compares areas: a 600 by 800 panel (480000) wins over a 640 by 100 ribbon
                // (64000), though the ribbon is wider.
                if (!body || s->Width() * s->Height() > body->Width() * body->Height()) body = s;
            }
            ASSERT_NE(body, nullptr) << popup->gameObject().Name();
            // The limit is just under 1 to leave room for float rounding.
            EXPECT_GE(body->FinalAlpha(), 0.999f) << scene << " " << PathOf(&body->gameObject());
        }
    }
}

// The game-services lists (ranking, trophies) over the lobby: opaque windows, and the two
// achievement lists of the lobby are told apart by their titles in every language.
TEST_F(ScreenLooks, GameServicesListsAreOpaqueAndTitledApartFromTheLobbyGoals) {
    using platform::gameservices::IGameServices;
    using platform::gameservices::LocalGameServices;
    // The presenter and the signed-in local service are set up before the lobby loads, so that the
    // two calls in the loop have a screen to open and a service behind it.
    content::gameservices::InstallScreenPresenter();
    auto services = std::make_shared<LocalGameServices>(LocalGameServices::Options{});
    IGameServices::Activate(services);
    services->Authenticate(nullptr);
    services->Update();
    PrepareLobby(store());
    Load();
    // The first round opens the ranking, the second the trophies; only the second has a lobby list
    // to be told apart from.
    for (bool board : {true, false}) {
        if (board) {
            GPGSMng::GetInstance().OnShowLeaderBoard();
        } else {
            GPGSMng::GetInstance().OnShowAchievement();
        }
        Step(30);
        auto* screen = content::gameservices::GameServicesScreen::Current();
        ASSERT_NE(screen, nullptr) << board;
        GameObject* window = Util::FindChild(&screen->gameObject(), "Window");
        ASSERT_NE(window, nullptr);
        EXPECT_GE(window->GetComponent<ui::UISprite>()->FinalAlpha(), 0.999f) << board;
        if (!board) {
            auto* trophies = Util::FindChild(window, "Title")->GetComponent<ui::UILabel>();
            // The lobby's own list opens while the trophies are still up, so both titles exist
            // together and change language together.
            lobby()->ShowAchievement();
            Step(30);
            auto* goals =
                Util::FindChild(Find("Lobby_Achievement"), "Title")->GetComponent<ui::UILabel>();
            for (const char* language : kLanguages) {
                ui::Localization::SetLanguage(language);
                Step(2);
                EXPECT_NE(trophies->Text(), goals->Text()) << language;
                // Without this an empty title would count as different from the other one.
                EXPECT_FALSE(trophies->Text().empty()) << language;
            }
        }
        // Closes this round's list so that Current() in the next round can't return it.
        content::gameservices::GameServicesScreen::CloseCurrent();
        Step(2);
    }
    // The active service is shared beyond this test, so it is taken out again for the tests that
    // follow.
    IGameServices::Activate(nullptr);
}

// The achievement entries: a gauge fills from its left end, a locked receive button hides its
// caption under the lock, and every description stays readable in every language.
TEST_F(ScreenLooks, AchievementEntriesFillFromTheLeftHideLockedCaptionsAndKeepTextReadable) {
    PrepareLobby(store());
    store().SetInt("NumRewardVideo", 2);  // 2 of the first entry's 5
    Load();
    lobby()->ShowAchievement();
    Step(30);
    GameObject* list = Find("Content_Achievement_List");
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->Children().size(), 4u);
    // The entry whose progress comes from NumRewardVideo, set to 2 above; a change in the order of
    // the entries breaks the numbers below.
    GameObject* first = list->Children()[0].get();
    auto* track = Util::FindChild(first, "Slider")->GetComponent<ui::UISprite>();
    auto* fill = Util::FindChild(first, "Fill")->GetComponent<ui::UISprite>();
    auto trackCorners = track->WorldCorners();
    auto fillCorners = fill->WorldCorners();
    // Corners 0 and 2 are opposite, so the smaller x is the left edge and the larger the right,
    // whichever way round they come.
    float trackLeft = std::min(trackCorners[0].x, trackCorners[2].x);
    float fillLeft = std::min(fillCorners[0].x, fillCorners[2].x);
    float fillRight = std::max(fillCorners[0].x, fillCorners[2].x);
    float trackWidth = std::max(trackCorners[0].x, trackCorners[2].x) - trackLeft;
    EXPECT_NEAR(fillLeft, trackLeft, trackWidth * 0.02f) << "fills from the left end";
    // 2 of 5 fills 0.4 of the track, measured from the track's left end, with 0.03 allowed for
    // borders and rounding.
    EXPECT_NEAR((fillRight - trackLeft) / trackWidth, 0.4f, 0.03f);

    GameObject* locked = Util::FindChild(first, "Btn_Receive");
    auto* dim = Util::FindChild(locked, "Image_Dim")->GetComponent<ui::UISprite>();
    // The lock shows only while the goal is unmet, which 2 of 5 ensures.
    ASSERT_TRUE(dim->gameObject().ActiveInHierarchy());
    EXPECT_GE(dim->FinalAlpha(), 0.999f) << "the caption must not show through the lock";
    // The lock must lie in front of the caption and be at least as wide as the button; being
    // opaque alone would not hide the words.
    EXPECT_GT(dim->Depth(), ButtonCaptionDepth(locked));
    EXPECT_GE(dim->Width(), locked->GetComponent<ui::UISprite>()->Width());

    for (const char* language : kLanguages) {
        ui::Localization::SetLanguage(language);
        Step(2);
        for (const auto& entry : list->Children()) {
            auto* dsc =
                Util::FindChild(entry.get(), "Label_Achievement_Dsc")->GetComponent<ui::UILabel>();
            EXPECT_GE(dsc->FinalFontSize(), 18) << language << " \"" << dsc->Text() << "\"";
            // Descriptions may wrap, unlike button captions, so the whole printed block is held
            // against the label's height.
            EXPECT_LE(dsc->PrintedSize().y, dsc->Height() + 0.5f) << language;
        }
    }
}

// Left edge of a centred label's printed text and right edge of a picture, in reference
// pixels of the UI (world units divided by the UI's scale).
float UiScale(ui::UIWidget* w) {
    // World units per reference pixel: a widget 200 wide that spans 0.5 in the world gives 0.0025.
    // A widget without width gives 1, so that callers can divide by the result.
    auto c = w->WorldCorners();
    float width = std::abs(c[2].x - c[0].x);
    return w->Width() > 0 && width > 0 ? width / w->Width() : 1.0f;
}
// Takes the middle of the label's box and goes back half the printed width, because the box can be
// wider than its words. With the middle at 40 and words 100 wide, the left edge is -10.
float TextLeft(GameObject* label) {
    auto* l = label->GetComponent<ui::UILabel>();
    auto c = l->WorldCorners();
    float scale = UiScale(l);
    return ((c[0].x + c[2].x) * 0.5f) / scale - l->PrintedSize().x * 0.5f;
}
// Uses the picture's whole box. The result compares with TextLeft because both count from the
// world's origin, as long as both widgets have the same scale.
float PictureRight(GameObject* picture) {
    auto* w = picture->GetComponent<ui::UIWidget>();
    auto c = w->WorldCorners();
    return std::max(c[0].x, c[2].x) / UiScale(w);
}

// A large coin total (and the daily gift's amount in every language) keeps clear of its coin.
TEST_F(ScreenLooks, CoinAmountsKeepClearOfTheirCoinIcon) {
    // One digit, six digits and the largest 32-bit int, whose ten digits are the widest total an
    // int can show.
    for (int coins : {5, 123456, 2147483647}) {
        engine::World::Get().Reset();
        store().SetInt("Coin", coins);
        Load();
        GameObject* bar = Find("TopBar");
        EXPECT_GE(TextLeft(Util::FindChild(bar, "Label_TotalCoin")),
                  PictureRight(Util::FindChild(bar, "Icon_Coin")) + 6)
            << coins;
        // Only the world is reset: the coin total set above must still be in the store when the
        // housing scene reads it.
        engine::World::Get().Reset();
        LoadScene("housing");
        GameObject* housing =
            &engine::World::Get().FindObjectOfType<UIManagerHousing>()->gameObject();
        EXPECT_GE(TextLeft(Util::FindChild(housing, "Coin_Num")),
                  PictureRight(Util::FindChild(housing, "Icon_Coin")) + 6)
            << "housing " << coins;
    }
    for (const char* language : kLanguages) {
        engine::World::Get().Reset();
        // Set before Load, so the gift window is built in this language instead of being switched
        // to it.
        ui::Localization::SetLanguage(language);
        // With the key gone the daily gift counts as not yet taken, so the window opens on load;
        // the check below requires that.
        store().DeleteKey("AttendanceCheck");
        Load();
        GameObject* gift = Find("Lobby_Attendance");
        ASSERT_TRUE(gift && gift->ActiveInHierarchy()) << language;
        EXPECT_GE(TextLeft(Util::FindChild(gift, "Label_Continue")),
                  PictureRight(Util::FindChild(gift, "Icon_Coin")) + 6)
            << language;
    }
}

// A widget's rectangle in reference pixels of the UI.
struct PixelRect {
    // y grows upwards: y0 is the bottom edge and y1 the top.
    float x0, y0, x1, y1;
    bool Overlaps(const PixelRect& o) const {
        // The comparisons are strict, so rectangles that only touch don't overlap: 0 to 10 and 10
        // to 20 stay clear of each other.
        return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
};
// Taking the smaller and larger of two opposite corners keeps x0 <= x1 and y0 <= y1, which
// Overlaps depends on.
PixelRect RectOf(ui::UIWidget* w) {
    auto c = w->WorldCorners();
    float s = UiScale(w);
    return {std::min(c[0].x, c[2].x) / s, std::min(c[0].y, c[2].y) / s,
            std::max(c[0].x, c[2].x) / s, std::max(c[0].y, c[2].y) / s};
}

// While a cloud request holds every click, its shade covers the whole screen (the online
// buttons at the bottom too) and those buttons are shown dimmed; afterwards they are bright.
TEST_F(ScreenLooks, TheConnectingShadeCoversTheScreenAndDimsTheOnlineButtons) {
    PrepareLobby(store());
    Load();
    lobby()->NetWorkBlock(true);
    Step(2);
    GameObject* connecting = Find("Lobby_Connecting");
    ASSERT_TRUE(connecting && connecting->ActiveInHierarchy());
    PixelRect shade = RectOf(Util::FindChild(connecting, "Shade")->GetComponent<ui::UIWidget>());
    // The origin is the screen's centre, so these four limits describe a 720 by 1280 reference
    // screen.
    EXPECT_LE(shade.x0, -360);
    EXPECT_GE(shade.x1, 360);
    EXPECT_LE(shade.y0, -640) << "reaches the bottom edge";
    EXPECT_GE(shade.y1, 640);
    // Only the buttons the lobby currently shows are collected, and at least one must be. The same
    // objects are looked at again after the block ends, so the scene must not be reloaded in
    // between.
    std::vector<GameObject*> online;
    for (const char* name : {"Btn_SaveData", "Btn_LoadData", "Btn_CloudSignIn"})
        if (GameObject* o = Find(name); o && o->ActiveInHierarchy()) online.push_back(o);
    ASSERT_FALSE(online.empty());
    for (GameObject* o : online) {
        auto* caption = Util::FindChild(o, "Label")->GetComponent<ui::UILabel>();
        // The caption's final alpha stands for the button: at most half while blocked, practically
        // full afterwards.
        EXPECT_LE(caption->FinalAlpha(), 0.5f) << o->Name() << " bright while clicks are held";
    }
    lobby()->NetWorkBlock(false);
    Step(2);
    for (GameObject* o : online)
        EXPECT_GE(Util::FindChild(o, "Label")->GetComponent<ui::UILabel>()->FinalAlpha(), 0.999f)
            << o->Name();
}

// The list's arrows lie clear of every character card, and each option switch shows an icon
// in either state.
TEST_F(ScreenLooks, ListArrowsClearTheCardsAndSwitchesKeepTheirIcon) {
    PrepareLobby(store());
    Load();
    Step(10);
    std::vector<PixelRect> arrows;
    for (const char* name : {"Btn_ScrollLeft", "Btn_ScrollRight"})
        arrows.push_back(RectOf(Find(name)->GetComponent<ui::UIWidget>()));
    int cards = 0;
    for (auto* entry : engine::World::Get().FindObjectsOfType<ListCharacter>()) {
        auto* card = entry->gameObject().GetComponent<ui::UIWidget>();
        // Inactive entries and those without a widget have no card on screen to compare.
        if (!card || !entry->gameObject().ActiveInHierarchy()) continue;
        ++cards;
        for (const PixelRect& a : arrows)
            EXPECT_FALSE(a.Overlaps(RectOf(card))) << entry->gameObject().Name();
    }
    // At least three cards must have been compared with the arrows.
    EXPECT_GT(cards, 2);

    lobby()->ShowOption();
    Step(20);
    for (const char* name : {"Btn_Sound", "Btn_Effects"}) {
        // The icon is counted before each press, so the two rounds see the switch as it starts and
        // after one flip. The second press puts the setting back.
        for (int state = 0; state < 2; ++state) {
            GameObject* sw = Find(name);
            int icons = 0;
            for (const char* icon : {"Icon_On", "Icon_Off"}) {
                GameObject* o = Util::FindChild(sw, icon);
                icons += o && o->ActiveInHierarchy() ? 1 : 0;
            }
            // Exactly one icon: 0 would leave the switch bare, and 2 would show both states at
            // once.
            EXPECT_EQ(icons, 1) << name << " state " << state;
            Press(name);
            Step(2);
        }
    }
}

// The speed-up popup's "not enough coins" notice shows inside its window, not across its edge.
TEST_F(ScreenLooks, TheSpeedUpPopupsNoticeStaysInsideItsWindow) {
    PrepareLobby(store());
    Load();
    GameObject* popup = Find("Popup_Notice_AD");
    ASSERT_NE(popup, nullptr);
    content::kit::Popup::Of(popup)->Show();
    Step(30);
    // The notice is switched on directly, so the test needs no failed purchase and depends only on
    // the layout.
    GameObject* notice = Util::FindChild(popup, "not enough coins");
    notice->SetActive(true);
    Step();
    PixelRect window = RectOf(Util::FindChild(popup, "Back")->GetComponent<ui::UIWidget>());
    PixelRect pill = RectOf(Util::FindChild(notice, "Pill")->GetComponent<ui::UIWidget>());
    // The pill keeps at least 8 pixels from the window's edge on all four sides.
    EXPECT_GE(pill.y0, window.y0 + 8);
    EXPECT_LE(pill.y1, window.y1 - 8);
    EXPECT_GE(pill.x0, window.x0 + 8);
    EXPECT_LE(pill.x1, window.x1 - 8);
}

// The centre plate's "Jump LV · Speed LV" line follows a language switch.
TEST_F(ScreenLooks, TheCentreLevelsLineFollowsTheLanguage) {
    PrepareLobby(store());
    Load();
    Step(5);
    // Finds the label anew on every call, so each check reads the text as it is at that moment.
    auto text = [&] { return Find("Label_Center_Levels")->GetComponent<ui::UILabel>()->Text(); };
    // rfind with position 0 can match only at the very start, so a result of 0 means the text
    // begins with "Jump".
    EXPECT_EQ(text().rfind("Jump", 0), 0u) << text();
    // English comes last, so the line must also change back to the language it began with.
    for (const char* language : {"Korean", "Japan", "China", "English"}) {
        ui::Localization::SetLanguage(language);
        Step(2);
        std::string pattern = ui::Localization::Get("Loby_Levels", language);
        // Keeps the part of the pattern before its first placeholder, as the levels filled in
        // after it vary: "Jump {0}" would give "Jump ".
        std::string prefix = pattern.substr(0, pattern.find("{0}"));
        EXPECT_EQ(text().rfind(prefix, 0), 0u) << language << ": " << text();
    }
}

}  // namespace
