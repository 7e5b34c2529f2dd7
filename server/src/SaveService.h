#pragma once
#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "JwtVerifier.h"
#include "RateLimiter.h"
#include "Settings.h"
#include "Storage.h"

namespace server {

class BoardService;

// What one request gets back, before it is put on the wire.
struct ServiceReply {
    int status = 200;
    std::string body;     // a JSON object
    std::string service;  // a known service name, or "" (for the request log)
    int retryAfter = 0;   // seconds, for 429
};

// The game's services. Knows nothing of HTTP: the body and the Authorization header in, a
// status and a JSON answer out, so it reads the same whatever carries it.
class SaveService {
public:
    // The account id of the shared record every client may load and none may save.
    static constexpr std::string_view kSharedAccount = "vibe_length";

    using Clock = std::function<double()>;  // seconds since the epoch

    SaveService(Storage& storage, const JwtVerifier& tokens, const Limits& limits, Clock clock);

    // Answers through `done`: at once for everything but the writes, which are answered
    // from a storage thread once they are durable. Reads block the calling thread on storage
    // unless they are offloaded (OffloadBlockingWork).
    using Done = std::function<void(ServiceReply)>;
    void HandleAsync(std::string_view body, std::string_view authorization, Done done);
    // The same, waiting for the answer.
    ServiceReply Handle(std::string_view body, std::string_view authorization);

    // Where work that may wait on a remote database runs (a thread pool): without it, or with
    // storage whose reads are local, everything runs in the thread that calls HandleAsync.
    using Offload = std::function<void(std::function<void()>)>;
    void OffloadBlockingWork(Offload offload) { offload_ = std::move(offload); }

    // The shared boards' services, answered beside these ones (none until given; without
    // them their requests are answered 503).
    void UseBoards(BoardService* boards) { boards_ = boards; }
    // The largest body any service takes (a submitted run's replay is the largest).
    size_t MaxBodyBytes() const;
    // The param's "googleplayid", checked against the bearer token as for saves: for the
    // other services in this envelope. Throws ServiceError.
    std::string AuthorizedAccount(const nlohmann::json& param,
                                  std::string_view authorization) const;

private:
    using Json = nlohmann::json;
    // Each gives the answer, or nothing when it has passed `done` on to storage.
    using Answer = std::optional<ServiceReply>;
    Answer Dispatch(const std::string& name, const Json& param, std::string_view authorization,
                    Done& done);
    std::string Account(const Json& param) const;
    void Authorize(std::string_view authorization, const std::string& account) const;

    // Runs `work`, turning a refusal or a storage failure into its answer.
    template <class Work>
    auto Guarded(const std::string& name, Work work) -> decltype(work());

    Answer Load(const Json& param, std::string_view authorization, Done& done);
    ServiceReply LoadAccount(const std::string& account, std::string_view authorization);
    Answer Save(const Json& param, std::string_view authorization, Done& done);
    Answer Slack(const Json& param, std::string_view authorization, Done& done);
    Answer Date(const Json& param);

    Storage& storage_;
    const JwtVerifier& tokens_;
    Limits limits_;
    Clock clock_;
    RateLimiter saves_;
    BoardService* boards_ = nullptr;
    Offload offload_;
};

}  // namespace server
