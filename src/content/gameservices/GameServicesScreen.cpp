#include "content/gameservices/GameServicesScreen.h"

#include <algorithm>

#include "content/gameservices/GameServicesKit.h"
#include "content/gameservices/GameServicesText.h"
#include "engine/BackHandler.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/World.h"
#include "online/GPGSIds.h"
#include "ui/Localization.h"
#include "ui/TweenScale.h"
#include "ui/UICamera.h"
#include "ui/UIPanel.h"
#include "ui/UIRoot.h"
#include "ui/UIStyle.h"

namespace content::gameservices {

using engine::Color;
using engine::GameObject;
using platform::gameservices::AchievementEntry;
using platform::gameservices::LeaderboardEntry;
using ui::Pivot;
namespace style = ui::style;

namespace {

constexpr float kWindowWidth = 640;
constexpr float kRowWidth = 580;
// Window height around the rows: title and headings above, the close button below.
constexpr float kAboveRows = 190;
constexpr float kBelowRows = 170;

constexpr float kLeaderboardRowHeight = 110;
constexpr float kLeaderboardRowStep = 124;
constexpr float kAchievementRowHeight = 150;
constexpr float kAchievementRowStep = 164;

GameObject* Child(GameObject* parent, std::string_view name) {
    engine::Transform* t = parent ? parent->transform().Find(name) : nullptr;
    return t ? &t->gameObject() : nullptr;
}

void Place(GameObject* o, float x, float y) {
    if (o) o->transform().SetLocalPosition({x, y, 0});
}

}  // namespace

// ------------------------------------------------------------------ opening and closing

GameServicesScreen* GameServicesScreen::ShowLeaderboard(
    const std::vector<LeaderboardEntry>& entries, const std::string& playerName) {
    GameServicesScreen* screen = Open(kLeaderboardTemplate);
    if (screen) screen->FillLeaderboard(entries, playerName);
    return screen;
}

GameServicesScreen* GameServicesScreen::ShowAchievements(
    const std::vector<AchievementEntry>& entries) {
    GameServicesScreen* screen = Open(kAchievementsTemplate);
    if (screen) screen->FillAchievements(entries);
    return screen;
}

GameServicesScreen* GameServicesScreen::Current() {
    for (GameServicesScreen* s : engine::World::Get().FindObjectsOfType<GameServicesScreen>()) {
        if (!s->gameObject().IsDestroyPending()) return s;
    }
    return nullptr;
}

void GameServicesScreen::CloseCurrent() {
    while (GameServicesScreen* s = Current()) s->Close();
}

void GameServicesScreen::Close() {
    // Gone at the end of this frame, before anything is drawn; touches skip it at once.
    engine::Destroy(&gameObject());
}

GameServicesScreen* GameServicesScreen::Open(const char* templatePath) {
    CloseCurrent();
    GameObject* object = engine::World::Get().Instantiate(templatePath);
    if (!object) return nullptr;
    auto* screen = object->GetComponent<GameServicesScreen>();
    if (!screen) {
        engine::LogWarning(std::string("Game services: the template ") + templatePath +
                           " has no screen component");
        engine::Destroy(object);
        return nullptr;
    }
    // Back closes the screen before the scene's own meaning of back (pause, quit) is asked.
    auto* back = object->AddComponent<engine::BackHandler>();
    back->layer = engine::BackHandler::kScreen;
    back->onBack = [self = engine::Ref<GameServicesScreen>(screen)] {
        GameServicesScreen* s = self.Get();
        if (!s || s->gameObject().IsDestroyPending()) return false;
        s->Close();
        return true;
    };
    // A name of its own, so presses by name never pick a game object called "Leaderboard".
    object->SetName(screen->kind_ == Kind::Leaderboard ? "GameServices Leaderboard"
                                                       : "GameServices Achievements");
    return screen;
}

GameObject* GameServicesScreen::Rows() {
    GameObject* window = Child(Child(&gameObject(), "UI Root"), "Window");
    return Child(window, "Rows");
}

// ------------------------------------------------------------------ templates

void GameServicesScreen::BuildFrame(GameObject& root, Kind kind) {
    auto* screen = root.AddComponent<GameServicesScreen>();
    screen->kind_ = kind;

    ui::UIRoot* uiRoot = ui::UIRoot::Create("UI Root", &root);
    GameObject* top = &uiRoot->gameObject();
    uiRoot->GetComponent<ui::UIPanel>()->SetDepth(kPanelDepth);
    engine::Camera* camera = uiRoot->Camera()->GetCamera();
    camera->SetDepth(kCameraDepth);
    camera->SetClearFlags(engine::CameraClear::DepthOnly);

    kit::Blocker("Blocker", top);
    ui::UISprite* window = kit::Panel("Window", top, 0, 0, kWindowWidth, 600);
    GameObject* w = &window->gameObject();
    bool board = kind == Kind::Leaderboard;
    kit::Icon("Icon", w, 0, 0, 68,
              board ? content::art::Icon::Leaderboard : content::art::Icon::Trophy, 4);
    kit::Term("Title", w, 0, 0, board ? "GS_Leaderboard_Title" : "GS_Achievements_Title",
              style::kTitleSize, style::kText, Pivot::Left, true);

    engine::Ref<GameServicesScreen> self(screen);
    auto close = [self] {
        if (GameServicesScreen* s = self.Get()) s->Close();
    };
    kit::RoundButton(kCloseCorner, w, 0, 0, 64, content::art::Icon::Close, close);
    kit::Button(kCloseButton, w, 0, 0, 280, 88, true, "GS_Close", close);

    GameObject* headings = kit::Node("Headings", w);
    if (board) {
        kit::Term("Rank", headings, -240, 0, "GS_Rank", style::kSmallSize, kit::kMuted,
                  Pivot::Center, true);
        kit::Term("Player", headings, -190, 0, "GS_Player", style::kSmallSize, kit::kMuted,
                  Pivot::Left, true);
        kit::Term("Height", headings, 270, 0, "GS_BestHeight", style::kSmallSize, kit::kMuted,
                  Pivot::Right, true);
    } else {
        kit::Label("Summary", headings, -270, 0, "", style::kSmallSize, kit::kMuted, Pivot::Left,
                   true);
    }
    kit::Node("Rows", w);

    // A gentle pop as it opens (real time: a paused game does not hold it back).
    auto* pop = w->AddComponent<ui::TweenScale>();
    pop->SetFrom({0.92f, 0.92f, 1});
    pop->SetTo({1, 1, 1});
    pop->SetDuration(0.2f);
    pop->SetMethod(ui::UITweener::Method::EaseOut);
    pop->SetIgnoreTimeScale(true);

    root.SetLayerRecursively(ui::kUILayer);
}

void GameServicesScreen::BuildLeaderboard(GameObject& root) {
    BuildFrame(root, Kind::Leaderboard);
}

void GameServicesScreen::BuildAchievements(GameObject& root) {
    BuildFrame(root, Kind::Achievements);
}

// ------------------------------------------------------------------ entries

namespace {

// Sizes the window for its rows and puts the fixed parts at its edges.
void LayoutWindow(GameObject* window, int rows, float rowStep) {
    if (!window) return;
    float height = kAboveRows + float(rows) * rowStep + kBelowRows;
    if (auto* s = window->GetComponent<ui::UISprite>()) s->SetSize(kWindowWidth, height);
    float top = height * 0.5f;
    float left = -kWindowWidth * 0.5f;
    Place(Child(window, "Icon"), left + 62, top - 66);
    Place(Child(window, "Title"), left + 108, top - 66);
    Place(Child(window, GameServicesScreen::kCloseCorner), -left - 56, top - 60);
    Place(Child(window, "Headings"), 0, top - 146);
    Place(Child(window, "Rows"), 0, top - kAboveRows);
    Place(Child(window, GameServicesScreen::kCloseButton), 0, -top + 80);
}

ui::UISprite* RowCard(GameObject* rows, std::string_view name, int index, float height, float step,
                      Color tint) {
    float y = -height * 0.5f - float(index) * step;
    ui::UISprite* card = kit::Rounded(name, rows, 0, y, kRowWidth, height, tint, 22, 2);
    card->SetOutline(2, Color::Hex(0xE1E6F0));
    return card;
}

}  // namespace

void GameServicesScreen::FillLeaderboard(const std::vector<LeaderboardEntry>& entries,
                                         const std::string& playerName) {
    GameObject* rows = Rows();
    if (!rows) return;
    // The game's own board first, then any other the platform holds.
    std::vector<LeaderboardEntry> shown = entries;
    const std::string& ours = GPGSIds::leaderboard_best_jump_height();
    std::stable_partition(shown.begin(), shown.end(),
                          [&](const LeaderboardEntry& e) { return e.leaderboardId == ours; });
    if (shown.size() > size_t(kMaxLeaderboardRows)) shown.resize(size_t(kMaxLeaderboardRows));

    GameObject* window = rows->Parent();
    LayoutWindow(window, std::max<int>(1, int(shown.size())), kLeaderboardRowStep);
    if (shown.empty()) {
        if (GameObject* headings = Child(window, "Headings")) headings->SetActive(false);
        ui::UILabel* empty = kit::Term("Empty", rows, 0, -kLeaderboardRowHeight * 0.5f,
                                       "GS_NoScores", style::kBodySize, kit::kMuted);
        empty->SetOverflow(ui::Overflow::ResizeHeight);
        empty->SetSize(kRowWidth - 40, 40);
        return;
    }
    for (size_t i = 0; i < shown.size(); ++i) {
        const LeaderboardEntry& e = shown[i];
        bool mine = e.leaderboardId == ours;
        ui::UISprite* card =
            RowCard(rows, "Row" + std::to_string(i), int(i), kLeaderboardRowHeight,
                    kLeaderboardRowStep, mine ? kit::kRowHighlight : kit::kRowTint);
        GameObject* c = &card->gameObject();
        ui::UISprite* badge = kit::Rounded("RankBadge", c, -240, 0, 64, 64, style::kGold, 32, 3);
        badge->SetShape(ui::SpriteShape::Circle);
        badge->SetOutline(3, style::kOutline);
        // One player on a local platform: the player holds first place on every board.
        kit::Label("Rank", c, -240, 1, "1", style::kBodySize, style::kOutline, Pivot::Center, true);
        ui::UILabel* name = playerName.empty()
                                ? kit::Term("Name", c, -190, 16, "GS_NotSignedIn", style::kBodySize,
                                            style::kText, Pivot::Left, true)
                                : kit::Label("Name", c, -190, 16, playerName, style::kBodySize,
                                             style::kText, Pivot::Left, true);
        name->SetOverflow(ui::Overflow::ShrinkContent);
        name->SetSize(270, 40);
        name->SetAlignment(engine::TextAlign::Left);
        if (mine) {
            kit::Term("Board", c, -190, -24, "GS_BestHeight", style::kSmallSize, kit::kMuted,
                      Pivot::Left);
        } else {
            ui::UILabel* board = kit::Label("Board", c, -190, -24, e.leaderboardId,
                                            style::kSmallSize, kit::kMuted, Pivot::Left);
            board->SetOverflow(ui::Overflow::ShrinkContent);
            board->SetSize(270, 32);
            board->SetAlignment(engine::TextAlign::Left);
        }
        kit::Label("Height", c, 264, 0, MetresText(e.bestScore), 38, style::kPrimary, Pivot::Right,
                   true);
    }
    gameObject().SetLayerRecursively(ui::kUILayer);
}

void GameServicesScreen::FillAchievements(const std::vector<AchievementEntry>& entries) {
    GameObject* rows = Rows();
    if (!rows) return;
    const auto& list = DistanceAchievements();
    LayoutWindow(rows->Parent(), int(list.size()), kAchievementRowStep);

    int unlockedCount = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        const DistanceAchievement& a = list[i];
        double percent = 0;
        bool unlocked = false;
        const std::string& id = a.Id();
        for (const AchievementEntry& e : entries) {
            if (id.empty() || e.achievementId != id) continue;
            percent = e.percent;
            unlocked = e.unlocked || e.percent >= 100.0;
        }
        if (unlocked) ++unlockedCount;
        percent = std::clamp(unlocked ? 100.0 : percent, 0.0, 100.0);

        ui::UISprite* card =
            RowCard(rows, "Achievement" + std::to_string(a.metres), int(i), kAchievementRowHeight,
                    kAchievementRowStep, unlocked ? kit::kRowHighlight : kit::kRowTint);
        GameObject* c = &card->gameObject();
        ui::UISprite* badge = kit::Rounded("Badge", c, -222, 0, 100, 100,
                                           unlocked ? style::kGold : style::kTrack, 50, 3);
        badge->SetShape(ui::SpriteShape::Circle);
        if (unlocked) badge->SetOutline(3, style::kOutline);
        kit::Icon(unlocked ? "Trophy" : "Lock", c, -222, 2, 70,
                  unlocked ? content::art::Icon::Trophy : content::art::Icon::Lock, 4);
        kit::Term("Name", c, -156, 34, a.nameKey, style::kBodySize, style::kText, Pivot::Left,
                  true);
        ui::UILabel* description = kit::Term("Description", c, -156, 8, a.descriptionKey,
                                             style::kSmallSize, kit::kMuted, Pivot::TopLeft);
        description->SetOverflow(ui::Overflow::ResizeHeight);
        description->SetSize(262, 30);
        description->SetAlignment(engine::TextAlign::TopLeft);

        // The state is told by an icon and a word, never by colour alone.
        GameObject* status = kit::Node("Status", c, 210, 0);
        if (unlocked) {
            ui::UISprite* tick = kit::Rounded("Tick", status, 0, 22, 52, 52, style::kGood, 26, 3);
            tick->SetShape(ui::SpriteShape::Circle);
            kit::Icon("Check", status, 0, 22, 40, content::art::Icon::Check, 4);
            kit::Term("State", status, 0, -26, "GS_Unlocked", style::kSmallSize,
                      Color::Hex(0x4E9A41), Pivot::Center, true);
        } else {
            kit::Term("State", status, 0, 26, "GS_Locked", style::kSmallSize, kit::kMuted,
                      Pivot::Center, true);
            ui::UISprite* track =
                kit::Rounded("Progress", status, 0, -8, 120, 14, style::kTrack, 7, 3);
            ui::UISprite* fill =
                kit::Rounded("Fill", &track->gameObject(), 0, 0, 120, 14, style::kSecondary, 7, 4);
            fill->SetFillDirection(ui::FillDirection::Horizontal);
            fill->SetFillAmount(float(percent / 100.0));
            kit::Label("Percent", status, 0, -38, std::to_string(int(percent)) + " %",
                       style::kSmallSize, kit::kMuted);
        }
    }
    if (GameObject* summary = Child(Child(rows->Parent(), "Headings"), "Summary")) {
        if (auto* l = summary->GetComponent<ui::UILabel>()) {
            l->SetText(FormatTerm(ui::Localization::Get("GS_UnlockedCount"),
                                  std::to_string(unlockedCount), std::to_string(list.size())));
        }
    }
    gameObject().SetLayerRecursively(ui::kUILayer);
}

// ------------------------------------------------------------------ the platform's hook

void InstallScreenPresenter() {
    platform::gameservices::ScreenPresenter presenter;
    presenter.showLeaderboard = [](const std::vector<LeaderboardEntry>& entries) {
        auto* platform = platform::gameservices::IGameServices::Active();
        std::string name =
            platform && platform->IsAuthenticated() ? platform->UserName() : std::string();
        GameServicesScreen::ShowLeaderboard(entries, name);
    };
    presenter.showAchievements = [](const std::vector<AchievementEntry>& entries) {
        GameServicesScreen::ShowAchievements(entries);
    };
    platform::gameservices::LocalGameServices::SetScreenPresenter(std::move(presenter));
}

}  // namespace content::gameservices
