#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "SaveService.h"
#include "Settings.h"
#include "Storage.h"

namespace httplib {
class Server;
}

namespace server {

// Puts the services on HTTP(S): POST / for the game, GET /healthz for the operator's probes,
// one JSON log line per request on stdout (never a token or a record).
class HttpFrontend {
public:
    HttpFrontend(const ServerSettings& settings, SaveService& service, Storage& storage);
    ~HttpFrontend();

    // Binds the listening socket; returns the bound port (useful with port 0).
    // Throws std::runtime_error.
    int Bind();
    // Serves until Stop(); the requests in flight are finished before it returns.
    void Run();
    // Safe from any thread.
    void Stop();

private:
    void Log(const std::string& requestId, const std::string& service, int status,
             double latencyMs);
    std::string NextRequestId();

    ServerSettings settings_;
    SaveService& service_;
    Storage& storage_;
    std::unique_ptr<httplib::Server> http_;
    std::string idPrefix_;
    std::atomic<uint64_t> counter_{0};
};

}  // namespace server
