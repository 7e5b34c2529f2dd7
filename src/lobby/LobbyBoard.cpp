/*
 * Runs the board popup: asks the server for one tab's entries, fills the rows, and downloads a
 * chosen run to race against. Open leads through the name prompt to Show, SelectTab and Refresh,
 * which starts loading_; Update later moves the answer to shown_ and calls Fill. Race starts
 * racing_ in the same way, and RaceDownloaded finishes it. Resetting either pointer is how a
 * request is cancelled, since Update looks only at the call held there.
 */
#include "lobby/LobbyBoard.h"

#include <algorithm>

#include "data/HeightFormat.h"
#include "data/Util.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SingleInstance.h"
#include "lobby/BoardName.h"
#include "lobby/BoardSync.h"
#include "lobby/LobbyText.h"
#include "lobby/LobyNames.h"
#include "lobby/UIManagerLobby.h"
#include "online/GPGSMng.h"
#include "replay/Ghosts.h"
#include "run/UIManager.h"
#include "ui/Localization.h"
#include "ui/UILabel.h"
#include "ui/UIScrollView.h"

namespace {

void FillRow(LobbyBoard::Row& row, const BoardServer::Entry& e) {
    row.entry = e;
    if (engine::GameObject* root = row.root.Get()) root->SetActive(true);
    if (engine::GameObject* mark = row.mark.Get()) mark->SetActive(e.me);
    if (ui::UILabel* l = row.rank.Get()) l->SetText(std::to_string(e.rank));
    if (ui::UILabel* l = row.name.Get()) {
        l->SetText(e.name.empty() ? ui::Localization::Get("Board_NoName") : e.name);
    }
    // Millimetres become hundredths of a metre: 12340 is passed on as 1234.
    if (ui::UILabel* l = row.height.Get())
        l->SetText(HeightFormat::TextOfHundredths(e.heightMm / 10));
}

void HideRow(LobbyBoard::Row& row) {
    // The entry is cleared along with the view because Race works from row.entry, not from what is
    // visible.
    row.entry = {};
    if (engine::GameObject* root = row.root.Get()) root->SetActive(false);
}

}  // namespace

LobbyBoard* LobbyBoard::InstanceIfExists() {
    return engine::SingleInstance<LobbyBoard>::Get();
}

LobbyBoard::LobbyBoard() {
    engine::SingleInstance<LobbyBoard>::Publish(this);
}

LobbyBoard::~LobbyBoard() {
    engine::SingleInstance<LobbyBoard>::Withdraw(this);
}

// True means the request was accepted, not that the popup is showing: the name prompt may come
// first, and closing it opens nothing. The callback can run much later, so it holds a Ref and does
// nothing if the board is gone by then.
bool LobbyBoard::Open() {
    if (!Server::IsConfigured() || BoardSync::SignedInAccount().empty() || !popup) return false;
    auto show = [self = engine::Ref<LobbyBoard>(this)] {
        if (LobbyBoard* b = self.Get()) b->Show();
    };
    if (BoardName* name = BoardName::InstanceIfExists()) {
        name->Before(show);
    } else {
        show();
    }
    return true;
}

void LobbyBoard::Show() {
    engine::GameObject* p = popup.Get();
    if (!p) return;
    p->SetActive(true);
    SelectTab(0);
}

bool LobbyBoard::IsOpen() const {
    return popup && popup->ActiveInHierarchy();
}

void LobbyBoard::Close() {
    if (engine::GameObject* p = popup.Get()) p->SetActive(false);
    loading_.reset();
    racing_.reset();  // closed before it came: no race after all
}

void LobbyBoard::SelectTab(int tab) {
    // Keeps the index valid for kTabs: 7 becomes 3 and -1 becomes 0.
    tab_ = std::clamp(tab, 0, 3);
    for (int i = 0; i < 4; ++i) {
        if (engine::GameObject* t = tabs[size_t(i)].Get()) {
            // The chosen tab stands out; the builder gives each tab a mark under it.
            if (engine::GameObject* selected = Util::FindChild(t, loby_names::kBoardTabSelected)) {
                selected->SetActive(i == tab_);
            }
        }
    }
    loading_.reset();  // another tab's answer is not wanted any more
    Refresh();
}

// Empties the board before asking, so old rows are not shown under a new tab. SelectTab has to
// reset loading_ first, or the early return here would keep the former tab's request.
void LobbyBoard::Refresh() {
    if (loading_) return;  // one question at a time; its answer is the fresh board
    shown_.reset();
    for (Row& row : rows) HideRow(row);
    HideRow(me);
    ScrollToTop();
    ShowStatus("Board_Loading");
    loading_ = BoardServer::GetBoard::Start(kTabs[tab_], kRows, BoardSync::SignedInAccount());
}

void LobbyBoard::ListReleased() {
    ui::UIScrollView* l = list.Get();
    if (l && l->PullDistance() >= kPullToRefresh) Refresh();
}

// Refers to shown_'s own text or to a static empty string, so a caller must not hold the reference
// across a Refresh.
const std::string& LobbyBoard::Period() const {
    static const std::string kNone;
    return shown_ ? shown_->Period() : kNone;
}

void LobbyBoard::ScrollToTop() {
    ui::UIScrollView* l = list.Get();
    if (!l) return;
    // The first call only records where the list stands, which makes that position the top; it has
    // to come before the player scrolls. Later calls move by the difference: with the top at y 0
    // and the list at y 120, by -120.
    if (!listPlaced_) {
        listPlaced_ = true;
        listTop_ = l->transform().LocalPosition();
        return;
    }
    l->MoveRelative(listTop_ - l->transform().LocalPosition());
}

void LobbyBoard::ShowStatus(const std::string& term) {
    if (ui::UILabel* l = status.Get()) {
        l->gameObject().SetActive(!term.empty());
        if (!term.empty()) l->SetText(ui::Localization::Get(term));
    }
}

void LobbyBoard::Fill() {
    for (Row& row : rows) HideRow(row);
    HideRow(me);
    if (!shown_) return;
    const auto& entries = shown_->Entries();
    if (entries.empty()) {
        ShowStatus("Board_Empty");
        return;
    }
    ShowStatus("");
    bool mineShown = false;
    for (size_t i = 0; i < rows.size() && i < entries.size(); ++i) {
        FillRow(rows[i], entries[i]);
        mineShown = mineShown || entries[i].me;
    }
    // The separate row appears only when the player is not among the rows filled above. With 100
    // entries, 50 rows and the player at rank 70, the loop does not meet them and this row shows
    // them.
    if (shown_->Me() && !mineShown) {
        BoardServer::Entry mine = *shown_->Me();
        // Set on the copy so that FillRow turns the player's mark on.
        mine.me = true;
        FillRow(me, mine);
    }
}

void LobbyBoard::Notice(const std::string& term) {
    if (notice) notice(term);
}

void LobbyBoard::Race(int row) {
    if (racing_) return;  // one download at a time
    const Row& r = row == kMeRow ? me : rows[size_t(std::clamp(row, 0, kRows - 1))];
    // Hidden rows have no rank to ask for, so a tap on one does nothing.
    if (r.entry.rank <= 0) return;
    // The name is copied now because a Refresh during the download clears the row it came from.
    racingName_ = r.entry.name.empty() ? ui::Localization::Get("Board_NoName") : r.entry.name;
    // The period of the shown board goes along with the rank, as a rank means something only
    // within one board.
    racing_ = BoardServer::GetGhost::Start(kTabs[tab_], r.entry.rank, Period());
    Notice("Board_Race_Loading");
}

void LobbyBoard::RaceDownloaded() {
    auto answer = std::move(racing_);
    if (!answer->Ok()) {
        engine::LogDebug("Ghost: the run to race could not be had (status " +
                         std::to_string(answer->StatusCode()) + ")");
        Notice("Board_Race_Failed");
        return;
    }
    // The ghost is set up before any run is started, so each path below that starts no run has to
    // call ClearRace, or the ghost would stay set for a later run.
    if (!replay::Ghosts::Race(answer->Replay(), racingName_)) {
        Notice("Board_Race_Failed");
        return;
    }
    // From the lobby: the run scene with the player's character; from the run's result
    // screen: the next run.
    if (UIManagerLobby* lobby = UIManagerLobby::Instance()) {
        // If the lobby does not start the run, the popup stays open for another choice.
        if (!lobby->StartRun()) {
            replay::Ghosts::ClearRace();
            return;
        }
        Close();
        return;
    }
    if (UIManager* run = UIManager::Instance()) {
        Close();
        run->ReTry();
        return;
    }
    replay::Ghosts::ClearRace();
}

void LobbyBoard::Update() {
    if (racing_ && racing_->IsFinished()) RaceDownloaded();
    // The hint behind the list's top shows only while the list is pulled down.
    if (ui::UIScrollView* l = list.Get(); l && pullHint) {
        // A list that is not being dragged counts as not pulled, so the hint goes away on release
        // even while the list is still out of place.
        float pull = l->IsDragging() ? l->PullDistance() : 0;
        bool show = pull > 8;
        // The object is switched only when the state changes, but the text is set on each frame,
        // since it turns from pull to release at kPullToRefresh during one drag.
        if (show != hintShown_) pullHint->gameObject().SetActive(show);
        hintShown_ = show;
        if (show) {
            pullHint->SetText(
                ui::Localization::Get(pull >= kPullToRefresh ? "Board_Release" : "Board_Pull"));
        }
    }
    if (!loading_ || loading_->NotYet()) return;
    // Empties loading_ before the result is looked at, so Refresh works again after a failure too.
    // The rows stay hidden then, as Refresh cleared them.
    auto answer = std::move(loading_);
    if (!answer->Ok()) {
        ShowStatus(answer->StatusCode() == 0 ? "Board_Offline" : "Board_Unavailable");
        return;
    }
    shown_ = std::move(answer);
    Fill();
}
