/*
 * Shows the leaderboard and the achievements as modal screens and fills them from the entries the
 * platform hands over. BuildFrame makes the fixed parts of either screen, all without their final
 * places. Opening a screen closes the current one, instantiates the template and hooks up back;
 * the Fill methods then find the window by its child names, size it for the number of rows and add
 * one card per row. The names used while building and while looking up must therefore stay the
 * same. InstallScreenPresenter ties both screens to the local platform's requests.
 */
#include "content/gameservices/GameServicesScreen.h"

#include <algorithm>

#include "content/gameservices/GameServicesScreenNames.h"
#include "content/gameservices/GameServicesText.h"
#include "content/kit/Kit.h"
#include "engine/BackHandler.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/World.h"
#include "online/GPGSIds.h"
#include "ui/Localization.h"
#include "ui/UICamera.h"
#include "ui/UIPanel.h"
#include "ui/UIRoot.h"

namespace content::gameservices {

using engine::Color;
using engine::GameObject;
using platform::gameservices::AchievementEntry;
using platform::gameservices::LeaderboardEntry;
using ui::Pivot;
namespace look = content::kit::look;
using content::kit::Child;
using content::kit::Place;
namespace names = gameservices_names;

namespace {

// Rows are 60 narrower than the window, which leaves a margin of 30 on each side.
constexpr float kWindowWidth = 640;
constexpr float kRowWidth = 580;
// Window height around the rows: title and headings above, the close button below.
constexpr float kAboveRows = 190;
constexpr float kBelowRows = 170;

// A step is the card height plus the gap below it: 124 - 110 and 164 - 150 both leave 14 between
// cards.
constexpr float kLeaderboardRowHeight = 110;
constexpr float kLeaderboardRowStep = 124;
constexpr float kAchievementRowHeight = 150;
constexpr float kAchievementRowStep = 164;

}  // namespace

// ------------------------------------------------------------------ opening and closing

GameServicesScreen* GameServicesScreen::ShowLeaderboard(
    const std::vector<LeaderboardEntry>& entries, const std::string& playerName) {
    // Filling only adds rows and removes none, so it runs once, on the fresh screen Open returns.
    // The result is null when the template could not be opened.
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

// A closed screen can still be found by type until the frame ends, so screens waiting to be
// destroyed are passed over. Null means that no screen is open.
GameServicesScreen* GameServicesScreen::Current() {
    for (GameServicesScreen* s : engine::World::Get().FindObjectsOfType<GameServicesScreen>()) {
        if (!s->gameObject().IsDestroyPending()) return s;
    }
    return nullptr;
}

// The loop ends because Close marks the screen for destruction and Current then skips it; without
// that skip the same screen would come back forever.
void GameServicesScreen::CloseCurrent() {
    while (GameServicesScreen* s = Current()) s->Close();
}

void GameServicesScreen::Close() {
    // Gone at the end of this frame, before anything is drawn; touches skip it at once.
    engine::Destroy(&gameObject());
}

// The old screen is closed first, so it is gone even when the new template turns out to be missing
// or unusable and null is returned.
GameServicesScreen* GameServicesScreen::Open(const char* templatePath) {
    CloseCurrent();
    GameObject* object = engine::World::Get().Instantiate(templatePath);
    if (!object) return nullptr;
    auto* screen = object->GetComponent<GameServicesScreen>();
    if (!screen) {
        engine::LogWarning(std::string("Game services: the template ") + templatePath +
                           " has no screen component");
        // The object already exists in the world at this point, so it must be destroyed or it
        // would stay there with nobody to close it.
        engine::Destroy(object);
        return nullptr;
    }
    // Back closes the screen before the scene's own meaning of back (pause, quit) is asked.
    auto* back = object->AddComponent<engine::BackHandler>();
    back->layer = engine::BackHandler::kScreen;
    // Returns true only for the press that closes the screen. Once the screen is closing it
    // returns false, so a second press in the same frame is not claimed here.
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

// Walks down the tree BuildFrame made: root, UI root, popup, window, rows. Both Fill methods give
// up when this returns null.
GameObject* GameServicesScreen::Rows() {
    GameObject* window =
        Child(Child(Child(&gameObject(), names::kUiRoot), names::kPopup), names::kWindow);
    return Child(window, names::kRows);
}

// ------------------------------------------------------------------ templates

void GameServicesScreen::BuildFrame(GameObject& root, Kind kind) {
    // The kind is stored on the component because Open reads it later to choose the object's name.
    auto* screen = root.AddComponent<GameServicesScreen>();
    screen->kind_ = kind;

    ui::UIRoot* uiRoot = ui::UIRoot::Create(names::kUiRoot, &root);
    GameObject* top = &uiRoot->gameObject();
    uiRoot->GetComponent<ui::UIPanel>()->SetDepth(kPanelDepth);
    engine::Camera* camera = uiRoot->Camera()->GetCamera();
    camera->SetDepth(kCameraDepth);
    // Clearing depth only keeps the picture already drawn by earlier cameras, so the scene stays
    // visible around the window.
    camera->SetClearFlags(engine::CameraClear::DepthOnly);

    // The window grows in like every popup of the game; closing destroys the whole screen.
    kit::Popup* popup = kit::Popup::Create(names::kPopup, top, kPanelDepth, look::kModalShadeAlpha);
    popup->SetFadeTimes(look::kPopupFadeIn, 0);
    popup->gameObject().transform().Find("Shade")->gameObject().SetName("Blocker");
    // The height of 600 is provisional, as are the zero positions of the parts below; LayoutWindow
    // sets them once the number of rows is known.
    ui::UISprite* window =
        kit::Panel(names::kWindow, &popup->gameObject(), 0, 0, kWindowWidth, 600);
    GameObject* w = &window->gameObject();
    popup->SetContent(w);
    bool board = kind == Kind::Leaderboard;
    kit::IconPicture(names::kIcon, w, 0, 0, 68,
                     board ? content::art::Icon::Leaderboard : content::art::Icon::Trophy);
    kit::Term(names::kTitle, w, 0, 0, board ? "GS_Leaderboard_Title" : "GS_Achievements_Title",
              look::kTitleSize, look::kText, {.bold = true, .pivot = Pivot::Left});

    // Both close buttons share one callback. It holds a Ref and tests it, so a click that arrives
    // after the screen is gone does nothing.
    engine::Ref<GameServicesScreen> self(screen);
    auto close = [self] {
        if (GameServicesScreen* s = self.Get()) s->Close();
    };
    kit::CloseButton(kCloseCorner, w, 0, 0, close);
    kit::Button(kCloseButton, w, 0, 0, 280, 88, kit::ButtonStyle::Primary,
                {.text = "Close", .term = "GS_Close", .size = look::kBodySize}, close);

    GameObject* headings = kit::Node(names::kHeadings, w);
    kit::TextStyle heading{.bold = true};
    // The column positions are repeated in FillLeaderboard: -240 for the rank badge and -190 for
    // the name. Move a heading and its column together.
    if (board) {
        kit::Term("Rank", headings, -240, 0, "GS_Rank", look::kSmallSize, look::kMuted, heading);
        kit::Term("Player", headings, -190, 0, "GS_Player", look::kSmallSize, look::kMuted,
                  {.bold = true, .pivot = Pivot::Left});
        kit::Term("Height", headings, 270, 0, "GS_BestHeight", look::kSmallSize, look::kMuted,
                  {.bold = true, .pivot = Pivot::Right});
    } else {
        // Left empty here; FillAchievements writes the unlocked count into it.
        kit::Label(names::kSummary, headings, -270, 0, "", look::kSmallSize, look::kMuted,
                   {.bold = true, .pivot = Pivot::Left});
    }
    kit::Node(names::kRows, w);
    popup->Show();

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
    // The origin is the window's centre with y upwards, so the top edge is at half the height and
    // the left edge at minus half the width.
    if (!window) return;
    // Three leaderboard rows give 190 + 3 * 124 + 170 = 732, so top is 366: the title sits at y
    // 300, the rows start at 176 and the close button is at -286.
    float height = kAboveRows + float(rows) * rowStep + kBelowRows;
    if (auto* s = window->GetComponent<ui::UISprite>()) s->SetSize(kWindowWidth, height);
    float top = height * 0.5f;
    float left = -kWindowWidth * 0.5f;
    Place(Child(window, names::kIcon), left + 62, top - 66);
    Place(Child(window, names::kTitle), left + 108, top - 66);
    Place(Child(window, GameServicesScreen::kCloseCorner), -left - 56, top - 60);
    Place(Child(window, names::kHeadings), 0, top - 146);
    Place(Child(window, names::kRows), 0, top - kAboveRows);
    Place(Child(window, GameServicesScreen::kCloseButton), 0, -top + 80);
}

// Makes the card for one row. The rows node lies at the upper edge of the row area, so cards are
// placed downwards from its zero.
ui::UISprite* RowCard(GameObject* rows, std::string_view name, int index, float height, float step,
                      bool highlighted) {
    // Gives the card's centre: for leaderboard cards, index 0 is at -55, index 1 at -179 and index
    // 2 at -303.
    float y = -height * 0.5f - float(index) * step;
    return kit::ListEntry(name, rows, 0, y, kRowWidth, height, highlighted);
}

}  // namespace

void GameServicesScreen::FillLeaderboard(const std::vector<LeaderboardEntry>& entries,
                                         const std::string& playerName) {
    GameObject* rows = Rows();
    if (!rows) return;
    // The game's own board first, then any other the platform holds.
    std::vector<LeaderboardEntry> shown = entries;
    const std::string& ours = GPGSIds::leaderboard_best_jump_height();
    // This has to come before the list is cut to its maximum, or the game's own board could be
    // dropped. The stable form keeps the other boards in the order they were given.
    std::stable_partition(shown.begin(), shown.end(),
                          [&](const LeaderboardEntry& e) { return e.leaderboardId == ours; });
    if (shown.size() > size_t(kMaxLeaderboardRows)) shown.resize(size_t(kMaxLeaderboardRows));

    GameObject* window = rows->Parent();
    // At least one row is counted, so an empty list still leaves room for the message below.
    LayoutWindow(window, std::max<int>(1, int(shown.size())), kLeaderboardRowStep);
    if (shown.empty()) {
        if (GameObject* headings = Child(window, names::kHeadings)) headings->SetActive(false);
        // Half a row height down is the middle of the single row reserved above.
        ui::UILabel* empty = kit::Term("Empty", rows, 0, -kLeaderboardRowHeight * 0.5f,
                                       "GS_NoScores", look::kBodySize, look::kMuted);
        // The width is fixed at 540 and the height follows the text, so a long translation wraps
        // instead of leaving the window.
        empty->SetOverflow(ui::Overflow::ResizeHeight);
        empty->SetSize(kRowWidth - 40, 40);
        return;
    }
    for (size_t i = 0; i < shown.size(); ++i) {
        const LeaderboardEntry& e = shown[i];
        bool mine = e.leaderboardId == ours;
        ui::UISprite* card = RowCard(rows, "Row" + std::to_string(i), int(i), kLeaderboardRowHeight,
                                     kLeaderboardRowStep, mine);
        GameObject* c = &card->gameObject();
        ui::UISprite* badge = kit::Rounded("RankBadge", c, -240, 0, 64, 64, look::kGold, 32);
        badge->SetShape(ui::SpriteShape::Circle);
        badge->SetOutline(3, look::kOutline);
        // One player on a local platform: the player holds first place on every board.
        kit::Label("Rank", c, -240, 1, "1", look::kBodySize, look::kOutline,
                   {.bold = true, .pivot = Pivot::Center});
        // Without a player name the label shows a localised term; a real name is shown as it is.
        ui::UILabel* name = playerName.empty()
                                ? kit::Term("Name", c, -190, 16, "GS_NotSignedIn", look::kBodySize,
                                            look::kText, {.bold = true, .pivot = Pivot::Left})
                                : kit::Label("Name", c, -190, 16, playerName, look::kBodySize,
                                             look::kText, {.bold = true, .pivot = Pivot::Left});
        // The name starts at -190 and may be 270 wide, so it ends at 80. A longer one shrinks
        // rather than running into the score at the right.
        name->SetOverflow(ui::Overflow::ShrinkContent);
        name->SetSize(270, 40);
        name->SetAlignment(engine::TextAlign::Left);
        if (mine) {
            kit::Term("Board", c, -190, -24, "GS_BestHeight", look::kSmallSize, look::kMuted,
                      {.pivot = Pivot::Left});
        } else {
            // Other boards have no term here to name them, so their id is shown, shrunk to the
            // same width as the name.
            ui::UILabel* board = kit::Label("Board", c, -190, -24, e.leaderboardId,
                                            look::kSmallSize, look::kMuted, {.pivot = Pivot::Left});
            board->SetOverflow(ui::Overflow::ShrinkContent);
            board->SetSize(270, 32);
            board->SetAlignment(engine::TextAlign::Left);
        }
        // Anchored by its right edge at 264, so longer scores grow to the left and stay inside the
        // card.
        kit::Label("Height", c, 264, 0, MetresText(e.bestScore), 38, look::kPrimary,
                   {.bold = true, .pivot = Pivot::Right});
    }
    gameObject().SetLayerRecursively(ui::kUILayer);
}

// The game's own list decides which cards appear and in what order; the entries only add progress.
// An achievement without an entry shows as locked at 0 %, and an entry with an unknown id is not
// shown.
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
            // An achievement with an empty id matches nothing, not even an entry whose id is empty
            // too. If an id occurs twice, the later entry wins.
            if (id.empty() || e.achievementId != id) continue;
            percent = e.percent;
            // Either sign is enough: the flag alone, or a percentage of 100 or more.
            unlocked = e.unlocked || e.percent >= 100.0;
        }
        if (unlocked) ++unlockedCount;
        // Unlocked counts as 100 whatever was reported, for example with the flag set at 40 %. A
        // locked value below zero becomes 0.
        percent = std::clamp(unlocked ? 100.0 : percent, 0.0, 100.0);

        ui::UISprite* card = RowCard(rows, "Achievement" + std::to_string(a.metres), int(i),
                                     kAchievementRowHeight, kAchievementRowStep, unlocked);
        GameObject* c = &card->gameObject();
        ui::UISprite* badge =
            kit::Rounded("Badge", c, -222, 0, 100, 100, unlocked ? look::kGold : look::kTrack, 50);
        badge->SetShape(ui::SpriteShape::Circle);
        if (unlocked) badge->SetOutline(3, look::kOutline);
        kit::IconPicture(unlocked ? "Trophy" : "Lock", c, -222, 2, 70,
                         unlocked ? content::art::Icon::Trophy : content::art::Icon::Lock);
        kit::Term("Name", c, -156, 34, a.nameKey, look::kBodySize, look::kText,
                  {.bold = true, .pivot = Pivot::Left});
        // Anchored at its top left, so extra lines grow downwards, away from the name. Its width
        // of 262 ends at x 106, clear of the progress bar that starts at 150.
        ui::UILabel* description =
            kit::Term("Description", c, -156, 8, a.descriptionKey, look::kSmallSize, look::kMuted,
                      {.pivot = Pivot::TopLeft});
        description->SetOverflow(ui::Overflow::ResizeHeight);
        description->SetSize(262, 30);
        description->SetAlignment(engine::TextAlign::TopLeft);

        // The state is told by an icon and a word, never by colour alone.
        GameObject* status = kit::Node("Status", c, 210, 0);
        if (unlocked) {
            ui::UISprite* tick = kit::Rounded("Tick", status, 0, 22, 52, 52, look::kGood, 26);
            tick->SetShape(ui::SpriteShape::Circle);
            kit::IconPicture("Check", status, 0, 22, 40, content::art::Icon::Check);
            kit::Term("State", status, 0, -26, "GS_Unlocked", look::kSmallSize,
                      Color::Hex(0x4E9A41), {.bold = true, .pivot = Pivot::Center});
        } else {
            kit::Term("State", status, 0, 26, "GS_Locked", look::kSmallSize, look::kMuted,
                      {.bold = true, .pivot = Pivot::Center});
            ui::UISprite* track = kit::Rounded("Progress", status, 0, -8, 120, 14, look::kTrack, 7);
            // The fill is as large as its track and lies on it; the fill amount below decides how
            // much of it shows.
            ui::UISprite* fill =
                kit::Rounded("Fill", &track->gameObject(), 0, 0, 120, 14, look::kSecondary, 7);
            fill->SetFillDirection(ui::FillDirection::Horizontal);
            // The bar takes a fraction and the label drops decimals: 37.5 fills 0.375 and reads
            // "37 %". A locked 99.9 reads "99 %", so 100 % is never shown beside the lock.
            fill->SetFillAmount(float(percent / 100.0));
            kit::Label("Percent", status, 0, -38, std::to_string(int(percent)) + " %",
                       look::kSmallSize, look::kMuted);
        }
    }
    if (GameObject* summary = Child(Child(rows->Parent(), names::kHeadings), names::kSummary)) {
        if (auto* l = summary->GetComponent<ui::UILabel>()) {
            // The term supplies the wording and receives the two numbers as text, unlocked first
            // and then the total. It is put together once, when the screen is filled.
            l->SetText(FormatTerm(ui::Localization::Get("GS_UnlockedCount"),
                                  std::to_string(unlockedCount), std::to_string(list.size())));
        }
    }
    // BuildFrame set the layer before these cards existed, so it is applied again to the whole
    // tree.
    gameObject().SetLayerRecursively(ui::kUILayer);
}

// ------------------------------------------------------------------ the platform's hook

void InstallScreenPresenter() {
    // The callbacks capture nothing, so they can be kept and called at any later time.
    platform::gameservices::ScreenPresenter presenter;
    presenter.showLeaderboard = [](const std::vector<LeaderboardEntry>& entries) {
        // The variable may share its name with the namespace, because a name before :: is looked
        // up among namespaces and types only.
        auto* platform = platform::gameservices::IGameServices::Active();
        // The name stays empty with no active platform or no signed-in player, and FillLeaderboard
        // then shows its not-signed-in text.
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
