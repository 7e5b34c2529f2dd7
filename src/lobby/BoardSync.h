#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "online/BoardServer.h"

// Puts the player's runs on the save server's shared boards. It keeps one ticket ahead (so the
// next run, a retry included, starts at once with the ticket's seed), hands in every run that
// was played on a ticket, and keeps a run the server could not take yet in <data>/board until
// the next lobby start. It never holds up play: everything runs in the background, and
// without a server or a signed-in player it does nothing at all.
class BoardSync : public engine::Behaviour {
public:
    struct Ticket {
        std::string id, board, day;
        uint64_t seed = 0;
    };
    // Where today's daily challenge stands for the lobby's entry.
    enum class DailyState {
        Off,          // no server, or not signed in
        Loading,      // its ticket is being asked for
        Ready,        // Daily() holds today's ticket
        Offline,      // the server could not be reached
        Unavailable,  // the server has no daily challenge (or refused)
    };

    // Where runs waiting to be handed in are kept (<data>/board; empty: only in memory).
    static void Install(std::filesystem::path folder);
    static const std::filesystem::path& Folder();

    // The signed-in game-services account (empty when none): whose runs, tickets and name.
    static std::string SignedInAccount();

    // The one object, made on first use and kept across scenes.
    static BoardSync* Instance();
    static BoardSync* InstanceIfExists();

    BoardSync();
    ~BoardSync() override;

    // The lobby has started: hand in what is waiting and get a ticket for the next run.
    void LobbyStarted();
    // The next run is today's daily challenge: a "day" ticket and its seed (the one the lobby's
    // entry holds when there is one, so the run starts at once).
    void PlayDailyNext();
    bool DailyReady() const { return ticket_ && ticket_->board == BoardServer::kDay; }
    // Today's daily challenge for the lobby's entry: a "day" ticket is asked for at lobby start
    // and kept for the player (again when it is an hour old or from another UTC day).
    DailyState Daily() const;
    // The daily ticket shown (the next run's once PlayDailyNext took it); null when none.
    const Ticket* DailyTicket() const;

    // A ticket is held: the next run is played on it.
    bool HasTicket() const { return ticket_.has_value(); }
    // What the last handed-in run got on the board (0: nothing yet).
    double LastVerifiedHeight() const { return lastHeight_; }
    int LastRank() const { return lastRank_; }
    // The server refused a run for good (it was dropped).
    bool Failed() const { return refused_; }
    // Runs kept for a later try, and whether one is being handed in now.
    size_t Waiting() const;
    bool Submitting() const { return submitting_ != nullptr; }

    void Update() override;

private:
    struct Pending {
        std::string ticket, account;
        std::vector<uint8_t> replay;
        std::filesystem::path file;  // empty when only in memory
    };

    static bool Online();
    void RequestTicket(const std::string& board);
    void RequestDaily();
    void TakeDaily();
    void TakeTicket();
    void WatchFinishedRuns();
    void Keep(Pending pending);
    void LoadKept();
    void SubmitNext();
    void Submitted();

    std::optional<Ticket> ticket_;
    std::string wantBoard_ = BoardServer::kAll;
    std::shared_ptr<BoardServer::RunStart> starting_;
    std::optional<Ticket> daily_;
    std::chrono::system_clock::time_point dailyAt_;
    std::shared_ptr<BoardServer::RunStart> dailyStarting_;
    long dailyStatus_ = -1;  // the last daily answer's status (-1: none yet)
    std::shared_ptr<BoardServer::SubmitRun> submitting_;
    std::vector<Pending> pending_;
    size_t submittingIndex_ = 0;
    bool loadedKept_ = false;
    int pollIn_ = 0;
    double lastHeight_ = 0;
    int lastRank_ = 0;
    bool refused_ = false;
};
