/*
 * Runs the daily challenge by polling. Open asks for the player's best and Update writes it once
 * the answer is in, while Show redraws the rest from BoardSync's state. Play only arms BoardSync
 * and sets playing_; a later Update leaves for the run when BoardSync reports DailyReady. Closing
 * the popup clears playing_, so a run that becomes ready afterwards does not pull the player out
 * of the lobby.
 */
#include "lobby/LobbyDaily.h"

#include <chrono>

#include "data/HeightFormat.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/SingleInstance.h"
#include "lobby/BoardName.h"
#include "lobby/BoardSync.h"
#include "lobby/LobbyText.h"
#include "lobby/UIManagerLobby.h"
#include "online/GPGSMng.h"
#include "online/Server.h"
#include "ui/Localization.h"
#include "ui/UILabel.h"

namespace {

void SetLabel(const engine::Ref<ui::UILabel>& label, const std::string& text) {
    if (ui::UILabel* l = label.Get()) l->SetText(text);
}

}  // namespace

LobbyDaily* LobbyDaily::InstanceIfExists() {
    return engine::SingleInstance<LobbyDaily>::Get();
}

LobbyDaily::LobbyDaily() {
    engine::SingleInstance<LobbyDaily>::Publish(this);
}

LobbyDaily::~LobbyDaily() {
    engine::SingleInstance<LobbyDaily>::Withdraw(this);
}

std::string LobbyDaily::TimeLeftText() {
    using namespace std::chrono;
    auto now = engine::Clock::UtcNow();
    // The floor of now to whole days, plus one day, is the next midnight. At 18:55:51 that leaves
    // 18249 s: 5 hours, then 249 s as 04 and 09, so "5:04:09". At midnight exactly it reads
    // "24:00:00".
    auto left = duration_cast<seconds>(floor<days>(now) + days{1} - now).count();
    auto two = [](long long v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    return std::to_string(left / 3600) + ":" + two(left / 60 % 60) + ":" + two(left % 60);
}

void LobbyDaily::Start() {
    // No server: the boards, and so the challenge, do not exist for this game.
    if (engine::GameObject* e = entry.Get()) e->SetActive(Server::IsConfigured());
    Show();
}

void LobbyDaily::Open() {
    engine::GameObject* p = popup.Get();
    if (!p) return;
    p->SetActive(true);
    playing_ = false;
    FetchBest();
    Show();
}

void LobbyDaily::Close() {
    if (engine::GameObject* p = popup.Get()) p->SetActive(false);
    playing_ = false;
}

void LobbyDaily::FetchBest() {
    // Letting go of the earlier request first keeps its late answer from filling the label. With
    // no account best_ stays null, so Update leaves the label blank.
    best_.reset();
    bestShown_ = false;
    SetLabel(best, "");
    if (BoardSync::SignedInAccount().empty()) return;
    best_ = BoardServer::GetBoard::Start(BoardServer::kDaily, 1, BoardSync::SignedInAccount());
}

void LobbyDaily::Play() {
    BoardSync* sync = BoardSync::Instance();
    if (sync->Daily() != BoardSync::DailyState::Ready) return;
    // The name step may run this later, so it holds a Ref and checks it: if the object is gone by
    // then, nothing is armed.
    auto go = [self = engine::Ref<LobbyDaily>(this)] {
        LobbyDaily* d = self.Get();
        if (!d) return;
        BoardSync::Instance()->PlayDailyNext();
        d->playing_ = true;
    };
    if (BoardName* name = BoardName::InstanceIfExists()) {
        name->Before(go);
    } else {
        go();
    }
}

// The reason stays null only for Ready, so the popup shows either a reason or the play button,
// never both. A missing BoardSync counts as Off.
void LobbyDaily::Show() {
    BoardSync* sync = BoardSync::InstanceIfExists();
    BoardSync::DailyState state = sync ? sync->Daily() : BoardSync::DailyState::Off;
    const char* why = nullptr;
    switch (state) {
        case BoardSync::DailyState::Off:
            why = Server::IsConfigured() ? "Board_Daily_SignIn" : "Board_Unavailable";
            break;
        case BoardSync::DailyState::Loading:
            why = "Board_Loading";
            break;
        case BoardSync::DailyState::Offline:
            why = "Board_Offline";
            break;
        case BoardSync::DailyState::Unavailable:
            why = "Board_Daily_Off";
            break;
        case BoardSync::DailyState::Ready:
            break;
    }
    if (ui::UILabel* l = status.Get()) {
        l->gameObject().SetActive(why != nullptr);
        if (why) l->SetText(ui::Localization::Get(why));
    }
    const BoardSync::Ticket* ticket = sync ? sync->DailyTicket() : nullptr;
    SetLabel(seed,
             ticket ? lobby_text::Format("Board_Daily_Seed", std::to_string(ticket->seed)) : "");
    if (engine::GameObject* b = playButton.Get())
        b->SetActive(state == BoardSync::DailyState::Ready);
    std::string left = TimeLeftText();
    SetLabel(entryTime, left);
    SetLabel(timeLeft, lobby_text::Format("Board_Daily_Next", left));
}

void LobbyDaily::Update() {
    // The finished request is kept, so bestShown_ is what makes its answer be written once.
    if (best_ && best_->IsFinished() && !bestShown_) {
        bestShown_ = true;
        std::string text;
        // A failed request leaves the label blank; only an answer without the player's row says
        // there is no best yet.
        if (!best_->Ok()) {
            text = "";
        } else if (const auto& me = best_->Me()) {
            // Millimetres to hundredths of a metre: 12340 becomes 1234, which is 12.34 m.
            text = lobby_text::Format("Board_Daily_Best",
                                      HeightFormat::TextOfHundredths(me->heightMm / 10)) +
                   "  #" + std::to_string(me->rank);
        } else {
            text = ui::Localization::Get("Board_Daily_None");
        }
        SetLabel(best, text);
    }
    // Tested ahead of the once-a-second check below, so the jump does not wait for the next
    // second. The return skips redrawing a popup that was just closed.
    if (playing_ && BoardSync::Instance()->DailyReady()) {
        playing_ = false;
        Close();
        if (UIManagerLobby* lobby = UIManagerLobby::Instance()) lobby->GoToJump();
        return;
    }
    // The clock and the state change at most once a second: redraw no more often.
    int64_t second =
        std::chrono::duration_cast<std::chrono::seconds>(engine::Clock::UtcNow().time_since_epoch())
            .count();
    BoardSync* sync = BoardSync::InstanceIfExists();
    // -1 stands for no BoardSync; shownState_ starts at -2, which matches neither that nor a real
    // state, so the first Update draws.
    int state = sync ? int(sync->Daily()) : -1;
    if (second == shownSecond_ && state == shownState_) return;
    shownSecond_ = second;
    shownState_ = state;
    Show();
}
