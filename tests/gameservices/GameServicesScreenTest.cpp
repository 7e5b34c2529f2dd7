/*
 * Drives the leaderboard and achievement overlay through the same calls and input events the game
 * uses, then checks the labels and objects it builds. The fixture installs a local game service,
 * the overlay's presenter and a full-screen game button underneath that counts clicks. A test
 * opens a screen through GPGSMng, steps frames so that queued input and pending work are handled,
 * and reads the result from the object tree. A zero click count shows that the overlay kept
 * touches to itself. The last test checks the conversion of millimetres to text without the
 * fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/gameservices/GameServicesScreen.h"
#include "content/gameservices/GameServicesText.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "online/GPGSMng.h"
#include "platform/OnlineSettings.h"
#include "platform/gameservices/LocalGameServices.h"
#include "run/GameContext.h"
#include "ui/EventDelegate.h"
#include "ui/Localization.h"
#include "ui/UIButton.h"
#include "ui/UICamera.h"
#include "ui/UILabel.h"
#include "ui/UIRoot.h"
#include "ui/UISprite.h"

using content::gameservices::GameServicesScreen;
using engine::GameObject;
using platform::gameservices::IGameServices;
using platform::gameservices::LocalGameServices;

namespace {

// Every label text under an object, inactive ones left out.
std::vector<std::string> Texts(const GameObject* object) {
    std::vector<std::string> out;
    // A null object gives an empty list, so with no screen open a check for an expected text fails
    // instead of crashing. A check that a text is absent passes on it, so pair it with one that
    // expects something.
    if (!object) return out;
    for (ui::UILabel* l : object->GetComponentsInChildren<ui::UILabel>()) out.push_back(l->Text());
    return out;
}

// Matches the whole label, not a part of it: "Unlocked" does not count as "Locked", and "Unlocked
// 1 / 4" does not count as "Unlocked".
bool Has(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Searches depth first and returns the first match. The root itself is not compared, and whether
// an object is active plays no part.
GameObject* FindUnder(const GameObject* root, std::string_view name) {
    if (!root) return nullptr;
    for (const auto& child : root->Children()) {
        if (child->Name() == name) return child.get();
        if (GameObject* found = FindUnder(child.get(), name)) return found;
    }
    return nullptr;
}

// The game's own screen below the overlay: one button over the whole screen that counts
// the clicks it gets.
struct GameScreen {
    ui::UIRoot* root = nullptr;
    // Shared with the button's handler, so the count stays valid whichever of the two is destroyed
    // first.
    std::shared_ptr<int> clicks = std::make_shared<int>(0);
    GameScreen() {
        root = ui::UIRoot::Create("UI Root");
        GameObject* o = GameObject::Create("GameButton", &root->gameObject());
        auto* sprite = o->AddComponent<ui::UISprite>();
        sprite->SetSize(ui::UIRoot::kWidth, ui::UIRoot::kHeight);
        auto* button = o->AddComponent<ui::UIButton>();
        // The lambda takes a copy of the pointer; naming the member in it would capture this and
        // tie the handler to the lifetime of this struct.
        auto counter = clicks;
        button->onClick.push_back(ui::EventDelegate::Bind(o, [counter] { ++*counter; }));
    }
};

}  // namespace

class GameServicesScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameContext::Reset();
        engine::Input::SetPressResolver(&ui::UICamera::ScreenCenterOf);
        content::gameservices::InstallScreenPresenter();
        // The root has to be set before the localization is loaded from resources on the next
        // line. If that load fails, the assertion ends SetUp and the test body is not run.
        engine::Resources::SetRoot(std::string(CC_SOURCE_DIR) + "/assets");
        ASSERT_TRUE(ui::Localization::LoadFromResources());
        std::vector<std::string> problems;
        auto file = std::filesystem::path(CC_SOURCE_DIR) / "config/comboclimb.toml";
        platform::OnlineSettings::Install(platform::OnlineSettings::FromFile(file, &problems));
        services = std::make_shared<LocalGameServices>(LocalGameServices::Options{});
        IGameServices::Activate(services);
        game = std::make_unique<GameScreen>();
    }
    // The resolver, the presenter and the active service are set through static calls and would
    // outlast the fixture, so each is cleared here for the next test.
    void TearDown() override {
        GameContext::Reset();
        engine::Input::SetPressResolver(nullptr);
        LocalGameServices::SetScreenPresenter({});
        IGameServices::Activate(nullptr);
    }

    // Sign-in is checked only after an Update that follows the request. A failed assertion here
    // leaves this helper but not the calling test, which goes on with the failure recorded.
    void SignIn() {
        services->Authenticate(nullptr);
        services->Update();
        ASSERT_TRUE(services->IsAuthenticated());
    }
    // Input begins its frame before the world steps, so the events queued by a test are there for
    // that step.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine::Input::BeginFrame();
            engine::World::Get().Step();
        }
    }
    // The press and the release go into separate frames, so one tap advances the world by two
    // steps.
    void Tap(engine::Vector2 screen) {
        engine::Input::Queue({engine::InputEvent::Type::Down, 0, screen, {}});
        Step();
        engine::Input::Queue({engine::InputEvent::Type::Up, 0, screen, {}});
        Step();
    }
    void Press(const std::string& name) {
        engine::Input::Queue({engine::InputEvent::Type::PressNamed, 0, {}, name});
        Step(3);
    }
    GameObject* Screen() const {
        GameServicesScreen* s = GameServicesScreen::Current();
        return s ? &s->gameObject() : nullptr;
    }

    // Gives each test a preference store of its own, so a best score set in one is not seen by
    // another. Being declared first, it is destroyed after the services and the game screen.
    engine::ScopedPreferenceStore prefs{std::make_shared<engine::PreferenceStore>()};
    std::shared_ptr<LocalGameServices> services;
    std::unique_ptr<GameScreen> game;
};

TEST_F(GameServicesScreenTest, LeaderboardShowsTheBestHeightInMetres) {
    SignIn();
    // The score is kept in metres as a float and shown with two decimals: 87.25 becomes the label
    // "87.25 m". It must be stored before the leaderboard is opened.
    prefs.Store().SetFloat("BestScore", 87.25f);
    GPGSMng::GetInstance().OnShowLeaderBoard();
    Step();
    GameServicesScreen* screen = GameServicesScreen::Current();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetKind(), GameServicesScreen::Kind::Leaderboard);
    EXPECT_EQ(screen->gameObject().Name(), "GameServices Leaderboard");
    auto texts = Texts(Screen());
    for (const char* expected : {"Leaderboard", "Rank", "Best height", "1", "87.25 m", "Close"})
        EXPECT_TRUE(Has(texts, expected)) << expected;
    EXPECT_TRUE(Has(texts, services->UserName())) << services->UserName();
    // A row and the empty notice exclude each other; the signed-out test below checks the opposite
    // pair.
    EXPECT_NE(FindUnder(Screen(), "Row0"), nullptr);
    EXPECT_EQ(FindUnder(Screen(), "Empty"), nullptr);
}

TEST_F(GameServicesScreenTest, LeaderboardWithoutAScoreSaysSo) {
    // Signed out, the platform refuses the report: nothing is on the board yet.
    prefs.Store().SetFloat("BestScore", 12.5f);
    GPGSMng::GetInstance().OnShowLeaderBoard();
    Step();
    auto texts = Texts(Screen());
    EXPECT_TRUE(Has(texts, "Leaderboard"));
    EXPECT_TRUE(Has(texts, "No score yet. Climb to set one!"));
    EXPECT_FALSE(Has(texts, "12.50 m"));
    EXPECT_EQ(FindUnder(Screen(), "Row0"), nullptr);
}

TEST_F(GameServicesScreenTest, AchievementsShowTheUnlockedDistanceAndLockTheRest) {
    SignIn();
    GPGSMng& mng = GPGSMng::GetInstance();
    mng.OnAddAchievement(EAchieveMent::AchieveMent_100Meter);
    mng.OnShowAchievement();
    Step();
    GameServicesScreen* screen = GameServicesScreen::Current();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetKind(), GameServicesScreen::Kind::Achievements);
    auto all = Texts(Screen());
    EXPECT_TRUE(Has(all, "Trophies"));
    EXPECT_TRUE(Has(all, "Unlocked 1 / 4"));

    struct Case {
        const char* row;
        const char* name;
        bool unlocked;
    };
    // One unlocked row and three locked ones, in agreement with the "Unlocked 1 / 4" heading
    // checked above.
    const Case cases[] = {
        {"Achievement100", "100 m Climber", true},
        {"Achievement200", "200 m Climber", false},
        {"Achievement300", "300 m Climber", false},
        {"Achievement400", "400 m Climber", false},
    };
    for (const Case& k : cases) {
        GameObject* row = FindUnder(Screen(), k.row);
        ASSERT_NE(row, nullptr) << k.row;
        // Only the labels under this row are collected, so a word in another row cannot satisfy or
        // break the checks.
        auto texts = Texts(row);
        EXPECT_TRUE(Has(texts, k.name)) << k.row;
        EXPECT_TRUE(Has(texts, k.unlocked ? "Unlocked" : "Locked")) << k.row;
        EXPECT_FALSE(Has(texts, k.unlocked ? "Locked" : "Unlocked")) << k.row;
        // Marked by an icon as well as a word.
        EXPECT_NE(FindUnder(row, k.unlocked ? "Trophy" : "Lock"), nullptr) << k.row;
        EXPECT_EQ(FindUnder(row, k.unlocked ? "Lock" : "Trophy"), nullptr) << k.row;
        if (!k.unlocked) {
            EXPECT_TRUE(Has(texts, "0 %")) << k.row;
        }
    }
}

TEST_F(GameServicesScreenTest, TextsFollowTheLanguage) {
    ui::Localization::SetLanguage("Korean");
    GPGSMng::GetInstance().OnShowAchievement();
    Step();
    auto texts = Texts(Screen());
    EXPECT_TRUE(Has(texts, "트로피"));
    EXPECT_TRUE(Has(texts, "달성 0 / 4"));
    EXPECT_TRUE(Has(texts, "닫기"));
    // There is no Step between this change and the check: the open screen must have its new texts
    // as soon as the language is set.
    ui::Localization::SetLanguage("Japan");
    EXPECT_TRUE(Has(Texts(Screen()), "トロフィー"));
}

TEST_F(GameServicesScreenTest, EitherCloseButtonClosesIt) {
    struct Case {
        bool leaderboard;
        const char* button;
    };
    const Case cases[] = {
        {true, GameServicesScreen::kCloseButton},
        {true, GameServicesScreen::kCloseCorner},
        {false, GameServicesScreen::kCloseButton},
        {false, GameServicesScreen::kCloseCorner},
    };
    // The cases share one fixture, so each must leave nothing open for the next. The click count
    // is never reset, so a single leaked press would fail the case it came from and those after
    // it.
    for (const Case& k : cases) {
        if (k.leaderboard) {
            GPGSMng::GetInstance().OnShowLeaderBoard();
        } else {
            GPGSMng::GetInstance().OnShowAchievement();
        }
        Step(15);  // past the opening pop
        ASSERT_NE(GameServicesScreen::Current(), nullptr) << k.button;
        Press(k.button);
        EXPECT_EQ(GameServicesScreen::Current(), nullptr) << k.button;
        // Current() could be empty while the object lives on, so the world is searched by type and
        // by both names as well.
        EXPECT_EQ(engine::World::Get().FindObjectOfType<GameServicesScreen>(true), nullptr);
        EXPECT_EQ(engine::World::Get().Find("GameServices Leaderboard"), nullptr);
        EXPECT_EQ(engine::World::Get().Find("GameServices Achievements"), nullptr);
        // The press that closed it did not go on to the game's screen.
        EXPECT_EQ(*game->clicks, 0) << k.button;
    }
}

TEST_F(GameServicesScreenTest, TheBackKeyClosesIt) {
    GPGSMng::GetInstance().OnShowAchievement();
    Step();
    ASSERT_NE(GameServicesScreen::Current(), nullptr);
    engine::Input::Queue({engine::InputEvent::Type::KeyDown, 0, {}, "escape"});
    Step();
    EXPECT_EQ(GameServicesScreen::Current(), nullptr);
    EXPECT_EQ(engine::World::Get().FindObjectOfType<GameServicesScreen>(true), nullptr);
}

TEST_F(GameServicesScreenTest, TouchesDoNotReachTheScreenBelowWhileOpen) {
    SignIn();
    GPGSMng::GetInstance().OnShowLeaderBoard();
    Step(15);
    ASSERT_NE(GameServicesScreen::Current(), nullptr);
    // The shade, the window, a row, the title; and a drag across the screen.
    const engine::Vector2 points[] = {{20, 20}, {700, 1260}, {360, 640}, {360, 500}, {120, 440}};
    // With the overlay open none of these may reach the button below, although that button covers
    // the whole screen.
    for (engine::Vector2 p : points) Tap(p);
    // The drag is spread over three frames, so its press, move and release are each handled in a
    // step of their own.
    engine::Input::Queue({engine::InputEvent::Type::Down, 0, {100, 1000}, {}});
    Step();
    engine::Input::Queue({engine::InputEvent::Type::Move, 0, {600, 300}, {}});
    Step();
    engine::Input::Queue({engine::InputEvent::Type::Up, 0, {600, 300}, {}});
    Step();
    EXPECT_EQ(*game->clicks, 0);
    EXPECT_NE(GameServicesScreen::Current(), nullptr);  // taps beside the window keep it open

    Press(GameServicesScreen::kCloseButton);
    ASSERT_EQ(GameServicesScreen::Current(), nullptr);
    // The same point was tapped with the overlay open and gave no click. One click now shows that
    // the earlier zero came from the overlay and not from a dead button.
    Tap({20, 20});
    EXPECT_EQ(*game->clicks, 1);
}

TEST_F(GameServicesScreenTest, TheGameGoesOnWhileItIsOpen) {
    SignIn();
    prefs.Store().SetFloat("BestScore", 3.0f);
    // Capturing has to begin before the leaderboard is opened, so that no message of the report is
    // missed.
    engine::LogCapture log;
    GPGSMng::GetInstance().OnShowLeaderBoard();
    // The report's completion arrives a frame later, with the screen open.
    Step();
    EXPECT_NE(GameServicesScreen::Current(), nullptr);
    EXPECT_TRUE(log.Contains("ReportLeaderBoard Success"));
    EXPECT_TRUE(game->root->gameObject().ActiveInHierarchy());
}

TEST_F(GameServicesScreenTest, OpeningAnotherScreenReplacesTheOpenOne) {
    GPGSMng::GetInstance().OnShowLeaderBoard();
    // Opened with no frame in between, so the replacement has to work on a screen that has not
    // been stepped yet. After one step only the later one may be left.
    GPGSMng::GetInstance().OnShowAchievement();
    Step();
    auto open = engine::World::Get().FindObjectsOfType<GameServicesScreen>(true);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0]->GetKind(), GameServicesScreen::Kind::Achievements);
}

TEST(GameServicesText, MillimetresAsMetres) {
    struct Case {
        std::int64_t mm;
        const char* text;
    };
    // Digits past the second decimal are cut off, not rounded: 999 gives "0.99 m" and 123456 gives
    // "123.45 m". A negative value that is cut to zero loses its sign, so -5 gives "0.00 m".
    // INT64_MIN is here because its positive counterpart does not fit in an int64_t, so simply
    // negating it would overflow.
    const Case cases[] = {
        {0, "0.00 m"},      {5, "0.00 m"},
        {87250, "87.25 m"}, {100000, "100.00 m"},
        {12500, "12.50 m"}, {123456, "123.45 m"},
        {999, "0.99 m"},    {-1500, "-1.50 m"},
        {-5, "0.00 m"},     {INT64_MIN, "-9223372036854775.80 m"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(content::gameservices::MetresText(k.mm), k.text) << k.mm;
    }
}
