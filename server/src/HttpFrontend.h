#pragma once
#include <memory>

#include "LogQueue.h"
#include "SaveService.h"
#include "Settings.h"
#include "Storage.h"

namespace server {

// Puts the services on HTTP(S) with Boost.Beast: POST / for the game, GET /healthz for the
// operator's probes, one JSON log line per request to `log` (never a token or a record).
//
// Each I/O thread runs an event loop of its own with its own listening socket on the same
// port (SO_REUSEPORT, the kernel spreads new connections), so a connection lives on one
// thread from accept to close and needs no locking. Storage that waits on a network runs on
// a separate pool, so a slow round trip never holds up other connections.
//
// Connections are limited in all (limits.max_connections) and per client address
// (limits.max_connections_per_address, the trusted proxies exempt); near the cap, idle
// keep-alive connections are closed sooner.
class HttpFrontend {
public:
    HttpFrontend(const ServerSettings& settings, SaveService& service, Storage& storage,
                 LogQueue& log);
    ~HttpFrontend();

    // Binds the listening sockets; returns the bound port (useful with port 0).
    // Throws std::runtime_error.
    int Bind();
    // Serves until Stop(); the requests in flight are answered before it returns.
    void Run();
    // Safe from any thread, also before Run().
    void Stop();

    struct Impl;  // defined beside the connections that use it

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace server
