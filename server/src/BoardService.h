#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "BoardSettings.h"
#include "BoardStore.h"
#include "RateLimiter.h"
#include "SaveService.h"
#include "ServiceError.h"
#include "Verifier.h"
#include "VerifierPool.h"

namespace server {

// The shared boards' services in the game's envelope: RunStart, SubmitRun, GetBoard,
// GetGhost, SetName. Every height on a board is the one the server's own replay of the run
// computed. Re-playing runs happens on a bounded pool, never on the network threads.
class BoardService {
public:
    using Json = nlohmann::json;
    using Clock = std::function<double()>;  // seconds since the epoch
    // The param's "googleplayid", checked against the bearer token. Throws ServiceError.
    using AccountCheck = std::function<std::string(const Json& param, std::string_view auth)>;

    BoardService(const BoardSettings& settings, BoardStore& store,
                 std::unique_ptr<Verifier> verifier, AccountCheck accountOf, Clock clock);
    ~BoardService();  // waits for the verifications in flight

    static bool Serves(std::string_view service);
    size_t MaxBodyBytes() const { return settings_.MaxSubmitBodyBytes(); }

    // Answers now, or gives nothing and answers through `done` later (from a pool thread).
    // Throws ServiceError for a request it refuses at once.
    std::optional<ServiceReply> Handle(const std::string& service, const Json& param,
                                       std::string_view authorization, SaveService::Done& done);

private:
    using Answer = std::optional<ServiceReply>;
    Answer RunStart(const Json& param, std::string_view auth, SaveService::Done& done);
    Answer SubmitRun(const Json& param, std::string_view auth, SaveService::Done& done);
    Answer GetBoard(const Json& param, std::string_view auth);
    Answer GetGhost(const Json& param);
    Answer SetName(const Json& param, std::string_view auth, SaveService::Done& done);

    // Runs on a pool thread: the verification's outcome turned into the answer.
    ServiceReply Finish(const Ticket& ticket, const std::string& account, const std::string& replay,
                        const Verification& v);
    // The top of a board with its total, as the start of an answer's JSON text; kept until
    // the next write here, or a second (writes by other instances and the admin commands).
    std::string TopPart(const BoardKey& key, int64_t limit);
    // Runs `work` on `pool` and answers with what it gives (or `whenFull` at once).
    void Offload(VerifierPool& pool, SaveService::Done& done, const char* service,
                 std::function<ServiceReply()> work, const ServiceError& whenFull);
    int64_t NowMs() const;
    int BusySeconds();

    BoardSettings settings_;
    BoardStore& store_;
    std::unique_ptr<Verifier> verifier_;
    AccountCheck accountOf_;
    Clock clock_;
    std::string dailySecret_;  // empty: no daily challenge
    RateLimiter starts_, submissions_, names_;
    std::atomic<uint64_t> writes_{0};         // board changes made here
    std::atomic<uint64_t> issued_{0};         // tickets, for purging the old ones now and then
    std::atomic<double> verifySeconds_{1.0};  // a running mean, for Retry-After

    struct Cached {
        std::string text;
        uint64_t writes = 0;
        int64_t atMs = 0;
    };
    std::mutex cacheMutex_;
    std::unordered_map<std::string, Cached> cache_;

    // Last: destroyed first, so no job outlives what it uses.
    std::unique_ptr<VerifierPool> writers_;
    std::unique_ptr<VerifierPool> verifiers_;
};

}  // namespace server
