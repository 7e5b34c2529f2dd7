#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "online/BoardServer.h"

namespace ui {
class UILabel;
class UIScrollView;
}  // namespace ui

// The shared boards ("Lobby_Board", in the lobby and on the run screen): four tabs (all time,
// this week, today, the daily challenge), the top 50 in a list that scrolls, the player's own
// row marked (and pinned below the list when it is not in the top 50), pull the list down to
// refresh (or the Refresh button). The player's board name is asked first if there is none.
// The scene's builder makes the objects and hands them over in the fields below; this fills
// them from the server's answers.
class LobbyBoard : public engine::Behaviour {
public:
    static constexpr int kRows = 50;  // the top 50
    static constexpr const char* kTabs[4] = {BoardServer::kAll, BoardServer::kWeek,
                                             BoardServer::kDay, BoardServer::kDaily};
    // A pull further than this (reference pixels) refreshes when let go.
    static constexpr float kPullToRefresh = 90;

    struct Row {
        engine::Ref<engine::GameObject> root;
        engine::Ref<engine::GameObject> mark;  // shown on the player's own row
        engine::Ref<ui::UILabel> rank, name, height;
        // Room at the row's right end for a per-row action (racing that run's ghost).
        engine::Ref<engine::GameObject> actions;
        BoardServer::Entry entry;  // what the row shows
    };
    // Set by the builder.
    engine::Ref<engine::GameObject> popup;
    std::array<Row, kRows> rows;
    Row me;
    engine::Ref<ui::UILabel> status, pullHint;
    engine::Ref<ui::UIScrollView> list;
    std::array<engine::Ref<engine::GameObject>, 4> tabs;
    // Says a localisation term's text to the player for a moment (the kit's toast).
    std::function<void(const std::string& term)> notice;

    static LobbyBoard* InstanceIfExists();
    LobbyBoard();
    ~LobbyBoard() override;

    // Opens on the all-time board (after the name prompt when no name was chosen); false when
    // there is no shared board to show (no server, not signed in), so the caller shows the
    // platform's own.
    bool Open();
    void Close();
    bool IsOpen() const;
    void SelectTab(int tab);
    void Refresh();
    // The list was let go: a pull past the top refreshes.
    void ListReleased();
    // "Race" on a row (0 .. kRows - 1; kMeRow: the player's own row below the list): that
    // run is downloaded and a run starts against it as the ghost, stamped with its player's
    // name. A run that cannot be had (offline, gone, damaged, another build's) is said in a
    // notice and the board stays.
    static constexpr int kMeRow = -1;
    void Race(int row);
    bool Racing() const { return racing_ != nullptr; }

    int Tab() const { return tab_; }
    // A board is being asked for (the list shows "Loading").
    bool Loading() const { return loading_ != nullptr; }
    // The board and period the rows show (for actions on a row).
    const std::string& Period() const;
    void Update() override;

private:
    void Show();
    void ShowStatus(const std::string& term);
    void Fill();
    void ScrollToTop();
    void Notice(const std::string& term);
    void RaceDownloaded();

    int tab_ = 0;
    bool listPlaced_ = false;
    engine::Vector3 listTop_;
    bool hintShown_ = false;
    std::shared_ptr<BoardServer::GetBoard> loading_;
    std::shared_ptr<BoardServer::GetBoard> shown_;
    std::shared_ptr<BoardServer::GetGhost> racing_;
    std::string racingName_;
};
