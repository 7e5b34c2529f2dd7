/*
 * Asks the server for tickets, matches finished runs to the held ticket by seed and hands their
 * replays in one at a time. LobbyStarted and PlayDailyNext begin the requests; Update then polls
 * the calls in flight and passes a finished one to TakeTicket, TakeDaily or Submitted.
 * WatchFinishedRuns turns the held ticket into a Pending run, Keep files it, and Submitted removes
 * it once the server has settled it. While a submission is out, submittingIndex_ is its place in
 * pending_, so nothing at or before that place may be erased until the answer is handled.
 */
#include "lobby/BoardSync.h"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <utility>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SingleInstance.h"
#include "engine/World.h"
#include "online/GPGSMng.h"
#include "replay/Replays.h"

namespace {

namespace fs = std::filesystem;

// The first line of a kept file. LoadKept skips a file that starts differently, so changing this
// text gives up the runs already on the device.
constexpr const char* kPendingMagic = "comboclimb-board-run 1";
constexpr const char* kPendingSuffix = ".run";
// How often a finished run is looked for while a ticket is out (frames).
constexpr int kPollFrames = 15;
// More runs than this waiting means the server has refused them for a long time: the oldest
// go first, so the folder stays small.
constexpr size_t kMaxWaiting = 20;
// A daily ticket older than this is asked for again (the server keeps one for two hours).
constexpr std::chrono::minutes kDailyTicketAge{60};

// A local static is built at the first call, so Install does not depend on the order in which
// globals are initialised.
fs::path& FolderSlot() {
    static fs::path folder;
    return folder;
}

// A kept file holds the ticket and the account as one line each; a line break inside either would
// shift everything read after it.
bool SafeLine(const std::string& s) {
    return !s.empty() && s.size() <= 256 && s.find_first_of("\r\n") == std::string::npos;
}

// Written whole or not at all: a temporary file, synced by the close, then renamed.
bool WriteAtomically(const fs::path& file, const std::string& head,
                     const std::vector<uint8_t>& body) {
    fs::path temp = file;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << head;
        out.write(reinterpret_cast<const char*>(body.data()),
                  static_cast<std::streamsize>(body.size()));
        // Flushing hands the buffered bytes over now, so a failed write, as on a full disk, shows
        // in the stream state tested next.
        out.flush();
        if (!out) return false;
    }
    std::error_code ec;
    fs::rename(temp, file, ec);
    if (ec) fs::remove(temp, ec);
    return !ec;
}

}  // namespace

void BoardSync::Install(fs::path folder) {
    FolderSlot() = std::move(folder);
}

const fs::path& BoardSync::Folder() {
    return FolderSlot();
}

std::string BoardSync::SignedInAccount() {
    if (!GPGSMng::HasInstance()) return {};
    const GPGSMng& g = GPGSMng::GetInstance();
    return g.HasAccount() ? g.UserID() : std::string();
}

BoardSync* BoardSync::InstanceIfExists() {
    return engine::SingleInstance<BoardSync>::Get();
}

BoardSync* BoardSync::Instance() {
    if (auto* live = InstanceIfExists()) return live;
    auto& world = engine::World::Get();
    engine::GameObject* object =
        world.Build("BoardSync", [](engine::GameObject& root) { root.AddComponent<BoardSync>(); });
    world.DontDestroyOnLoad(*object);
    return object->GetComponent<BoardSync>();
}

BoardSync::BoardSync() {
    engine::SingleInstance<BoardSync>::PublishIfNone(this);
}

BoardSync::~BoardSync() {
    engine::SingleInstance<BoardSync>::Withdraw(this);
}

bool BoardSync::Online() {
    return Server::IsConfigured() && !SignedInAccount().empty();
}

size_t BoardSync::Waiting() const {
    return pending_.size();
}

void BoardSync::LobbyStarted() {
    if (!Online()) return;
    // Comes before SubmitNext so that runs kept by an earlier session are already in pending_ when
    // it looks for one to send.
    LoadKept();
    if (!submitting_) SubmitNext();
    if (!ticket_ && !starting_) RequestTicket(BoardServer::kAll);
    RequestDaily();
}

void BoardSync::PlayDailyNext() {
    if (!Online()) return;
    wantBoard_ = BoardServer::kDay;
    if (ticket_ && ticket_->board == BoardServer::kDay) return;
    // A normal ticket not used yet is simply left to expire on the server.
    ticket_.reset();
    if (daily_) {
        // exchange leaves daily_ empty. A plain move would leave the optional engaged with a
        // moved-from ticket, and DailyTicket would go on returning it.
        ticket_ = std::exchange(daily_, std::nullopt);
        // Drops a ticket request still in flight; its answer would otherwise reach TakeTicket and
        // compete with the daily ticket just taken.
        starting_.reset();
        replay::Replays::SetNextRunSeed(ticket_->seed);
        return;
    }
    RequestTicket(BoardServer::kDay);
}

void BoardSync::RequestDaily() {
    if (dailyStarting_) return;
    if (daily_) {
        // Tickets last two hours on the server, and the challenge changes at midnight (UTC).
        auto now = engine::Clock::UtcNow();
        // Both the UTC day and the age must hold. A ticket from 23:50 is replaced at 00:05
        // although it is only 15 minutes old, and one from 10:00 is replaced at 11:00 on the same
        // day.
        bool sameDay = std::chrono::floor<std::chrono::days>(now) ==
                       std::chrono::floor<std::chrono::days>(dailyAt_);
        if (sameDay && now - dailyAt_ < kDailyTicketAge) return;
        daily_.reset();
    }
    dailyStarting_ = BoardServer::RunStart::Start(SignedInAccount(), BoardServer::kDay);
}

// Stores the ticket without setting the next run's seed; that waits until PlayDailyNext moves it
// to ticket_. The status is recorded on failure too, since Daily tells its states apart by it.
void BoardSync::TakeDaily() {
    auto call = std::move(dailyStarting_);
    dailyStatus_ = call->StatusCode();
    if (!call->Ok() || call->Board() != BoardServer::kDay) return;
    daily_ = Ticket{call->Ticket(), call->Board(), call->Day(), call->Seed()};
    dailyAt_ = engine::Clock::UtcNow();
}

BoardSync::DailyState BoardSync::Daily() const {
    if (!Online()) return DailyState::Off;
    if (DailyTicket()) return DailyState::Ready;
    // A request in flight hides the last status, so a retry after a failure shows as loading. With
    // none in flight, status 0 means the server was not reached.
    if (dailyStarting_ || starting_ || dailyStatus_ < 0) return DailyState::Loading;
    return dailyStatus_ == 0 ? DailyState::Offline : DailyState::Unavailable;
}

const BoardSync::Ticket* BoardSync::DailyTicket() const {
    if (daily_) return &*daily_;
    return DailyReady() ? &*ticket_ : nullptr;
}

void BoardSync::RequestTicket(const std::string& board) {
    wantBoard_ = board;
    starting_ = BoardServer::RunStart::Start(SignedInAccount(), board);
}

void BoardSync::TakeTicket() {
    // Moving the call out empties starting_ first, so Update does not take the same answer twice
    // and RequestTicket below can store a new call.
    auto call = std::move(starting_);
    if (!call->Ok()) {
        // Boards off, offline, refused: the next lobby start asks again.
        engine::Log("Board ticket not available (status " + std::to_string(call->StatusCode()) +
                    ")");
        return;
    }
    if (call->Board() != wantBoard_) {
        // The player asked for another board meanwhile.
        RequestTicket(wantBoard_);
        return;
    }
    ticket_ = Ticket{call->Ticket(), call->Board(), call->Day(), call->Seed()};
    replay::Replays::SetNextRunSeed(ticket_->seed);
}

void BoardSync::WatchFinishedRuns() {
    // Counts down only while a ticket is held. From 0 the first check happens at once; after the
    // reset to 15 the next one comes on the 15th Update.
    if (!ticket_ || --pollIn_ > 0) return;
    pollIn_ = kPollFrames;
    auto finished = replay::Replays::LastFinished();
    // The last finished run may have been played before this ticket came, so only a run with the
    // ticket's own seed is handed in.
    if (!finished || finished->replay.start.seed != ticket_->seed) return;
    Pending run{ticket_->id, SignedInAccount(), std::move(finished->bytes), {}};
    // Reset only after the id is copied into the run; with the ticket gone, the same finished run
    // is not picked up again at the next poll.
    ticket_.reset();
    Keep(std::move(run));
    if (!submitting_) SubmitNext();
    // A normal ticket for whatever comes next (a retry starts at once).
    RequestTicket(BoardServer::kAll);
}

// Drops a run whose ticket or account does not fit on a line. Other runs join pending_ even
// without a folder or when WriteAtomically reports failure; their file is then empty and they last
// only as long as this object.
void BoardSync::Keep(Pending run) {
    if (!SafeLine(run.ticket) || !SafeLine(run.account)) return;
    if (!Folder().empty()) {
        std::error_code ec;
        fs::create_directories(Folder(), ec);
        fs::path file = Folder() / (run.ticket + kPendingSuffix);
        std::string head =
            std::string(kPendingMagic) + "\n" + run.ticket + "\n" + run.account + "\n";
        if (WriteAtomically(file, head, run.replay)) {
            run.file = file;
        } else {
            engine::LogWarning("A run for the board could not be kept in " + Folder().string());
        }
    }
    pending_.push_back(std::move(run));
    // Trimming waits while a submission is out, because erasing the front would shift the entry
    // submittingIndex_ stands for. So the list can pass 20 for a while; when idle, a 21st run
    // pushes out the front one together with its file.
    while (pending_.size() > kMaxWaiting && !submitting_) {
        std::error_code ec;
        if (!pending_.front().file.empty()) fs::remove(pending_.front().file, ec);
        pending_.erase(pending_.begin());
    }
}

void BoardSync::LoadKept() {
    if (loadedKept_ || Folder().empty()) return;
    // Set only after the folder check, so a lobby start without a folder does not use up the
    // single load.
    loadedKept_ = true;
    std::error_code ec;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(Folder(), ec)) {
        // Only the last extension counts: a leftover "x.run.tmp" has the extension ".tmp" and is
        // passed over.
        if (entry.path().extension() == kPendingSuffix) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::string magic, ticket, account;
        std::getline(in, magic);
        std::getline(in, ticket);
        std::getline(in, account);
        std::vector<uint8_t> replay((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
        // A run finished in this session may be both in memory and in the folder; comparing
        // tickets stops it from being queued twice.
        bool known = std::any_of(pending_.begin(), pending_.end(),
                                 [&](const Pending& p) { return p.ticket == ticket; });
        if (magic != kPendingMagic || !SafeLine(ticket) || !SafeLine(account) || replay.empty() ||
            replay.size() > replay::kMaxFileBytes) {
            engine::LogWarning("Skipped an unreadable board run: " + file.string());
            continue;
        }
        if (!known) pending_.push_back(Pending{ticket, account, std::move(replay), file});
    }
}

// Searches from submittingIndex_ and leaves it on the run being sent. With runs of accounts B, A,
// B and A signed in, it stops at index 1. Reaching the end sets it back to 0, so a later call
// searches the whole list again.
void BoardSync::SubmitNext() {
    std::string account = SignedInAccount();
    while (submittingIndex_ < pending_.size()) {
        const Pending& next = pending_[submittingIndex_];
        // Runs of another account on this device wait for that account.
        if (next.account == account) {
            submitting_ = BoardServer::SubmitRun::Start(next.account, next.ticket, next.replay);
            return;
        }
        ++submittingIndex_;
    }
    submittingIndex_ = 0;
}

void BoardSync::Submitted() {
    auto call = std::move(submitting_);
    BoardServer::Outcome outcome = BoardServer::OutcomeOf(call->StatusCode());
    if (outcome == BoardServer::Outcome::TryAgain) {
        // Keep it and everything after it for the next lobby start.
        submittingIndex_ = 0;
        return;
    }
    if (call->Ok()) {
        lastHeight_ = call->Height();
        lastRank_ = call->Rank();
    } else {
        refused_ = true;
        engine::LogWarning("The board refused a run (status " + std::to_string(call->StatusCode()) +
                           ")");
    }
    std::error_code ec;
    if (!pending_[submittingIndex_].file.empty()) fs::remove(pending_[submittingIndex_].file, ec);
    // Erasing moves the next run into this same index, so SubmitNext goes on from here without
    // advancing. Runs that Keep appended meanwhile are reached too.
    pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(submittingIndex_));
    SubmitNext();
}

void BoardSync::Update() {
    if (starting_ && starting_->IsFinished()) TakeTicket();
    if (dailyStarting_ && dailyStarting_->IsFinished()) TakeDaily();
    if (submitting_ && submitting_->IsFinished()) Submitted();
    WatchFinishedRuns();
}
