#pragma once
#include <memory>

#include "SaveService.h"
#include "Settings.h"
#include "Storage.h"

namespace server {

// Puts the services on HTTP(S) with Boost.Beast: POST / for the game, GET /healthz for the
// operator's probes, one JSON log line per request on stdout (never a token or a record).
//
// A few I/O threads run every connection's reads and writes; the services, which block on
// storage, run on a separate pool, so a slow commit never holds up other connections.
class HttpFrontend {
public:
    HttpFrontend(const ServerSettings& settings, SaveService& service, Storage& storage);
    ~HttpFrontend();

    // Binds the listening socket; returns the bound port (useful with port 0).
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
