#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "online/Server.h"

// The save server's shared boards. The server plays every submitted run again and ranks the
// height it computed itself, so the game sends runs, never scores:
//
//   RunStart  -> a single-use ticket and the seed the run must be played with
//   SubmitRun -> the ticket and the run's replay file
//   GetBoard, GetGhost, SetName -> what the board screen shows, a run to race, the shown name
//
// Every call is made like the save calls (Start, then NotYet / Finished); an answer that is
// not what the server promises leaves Ok() false, never a crash.
class BoardServer {
public:
    // The boards a board screen can show; "day" is also the daily challenge's ticket.
    static constexpr const char* kAll = "all";
    static constexpr const char* kWeek = "week";
    static constexpr const char* kDay = "day";
    static constexpr const char* kDaily = "daily";

    struct Entry {
        int rank = 0;
        std::string name;
        double height = 0;  // metres, as shown
        int64_t heightMm = 0;
        std::string when;  // UTC, ISO 8601
        bool me = false;
    };

    // What a failed exchange means for a run waiting to be submitted.
    enum class Outcome {
        Done,      // recorded
        Refused,   // the server will never take it: drop it (400, 403, 409, 413)
        TryAgain,  // keep it and try again later (unreachable, 401, 429, 5xx)
    };
    static Outcome OutcomeOf(long status);

    class RunStart : public Server::AbsService {
    public:
        // `board`: kAll for a normal run, kDay for the daily challenge.
        static std::shared_ptr<RunStart> Start(const std::string& googleplayid,
                                               const std::string& board);
        RunStart(Passkey, const std::string& googleplayid, const std::string& board);
        void Finished() override;
        bool Ok() const { return ok_; }
        const std::string& Ticket() const { return ticket_; }
        uint64_t Seed() const { return seed_; }
        const std::string& Board() const { return board_; }
        const std::string& Day() const { return day_; }

    private:
        bool ok_ = false;
        std::string ticket_, board_, day_;
        uint64_t seed_ = 0;
    };

    class SubmitRun : public Server::AbsService {
    public:
        static std::shared_ptr<SubmitRun> Start(const std::string& googleplayid,
                                                const std::string& ticket,
                                                const std::vector<uint8_t>& replay);
        SubmitRun(Passkey, const std::string& googleplayid, const std::string& ticket,
                  const std::vector<uint8_t>& replay);
        void Finished() override;
        bool Ok() const { return ok_; }
        // The height the server computed by playing the run, and the rank it gave.
        double Height() const { return height_; }
        int Rank() const { return rank_; }

    private:
        bool ok_ = false;
        double height_ = 0;
        int rank_ = 0;
    };

    class GetBoard : public Server::AbsService {
    public:
        // With `googleplayid` (and its token) the answer also holds the caller's own row.
        static std::shared_ptr<GetBoard> Start(const std::string& board, int limit,
                                               const std::string& googleplayid);
        GetBoard(Passkey, const std::string& board, int limit, const std::string& googleplayid);
        void Finished() override;
        bool Ok() const { return ok_; }
        const std::vector<Entry>& Entries() const { return entries_; }
        const std::optional<Entry>& Me() const { return me_; }
        const std::string& Period() const { return period_; }

    private:
        bool ok_ = false;
        std::vector<Entry> entries_;
        std::optional<Entry> me_;
        std::string period_;
    };

    class GetGhost : public Server::AbsService {
    public:
        static std::shared_ptr<GetGhost> Start(const std::string& board, int rank,
                                               const std::string& period);
        GetGhost(Passkey, const std::string& board, int rank, const std::string& period);
        void Finished() override;
        bool Ok() const { return ok_; }
        const std::vector<uint8_t>& Replay() const { return replay_; }
        const std::string& Name() const { return name_; }

    private:
        bool ok_ = false;
        std::vector<uint8_t> replay_;
        std::string name_;
    };

    class SetName : public Server::AbsService {
    public:
        static std::shared_ptr<SetName> Start(const std::string& googleplayid,
                                              const std::string& name);
        SetName(Passkey, const std::string& googleplayid, const std::string& name);
        void Finished() override;
        // The server kept the name: it answered with the very name that was sent.
        bool Ok() const { return ok_; }
        // The server refused the name itself (400): another name may do.
        bool Refused() const { return StatusCode() == 400; }

    private:
        std::string sent_;
        bool ok_ = false;
    };
};
