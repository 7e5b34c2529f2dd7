#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "BoardSettings.h"

namespace server {

struct Limits {
    size_t maxBodyBytes = 8192;     // whole request body
    size_t maxRecordBytes = 65536;  // a record's JSON text once inflated
    size_t maxAccountIdBytes = 256;
    size_t maxMessageBytes = 4096;  // SlackLogger message
    int readTimeoutSeconds = 10;
    int writeTimeoutSeconds = 10;
    int keepAliveSeconds = 5;
    size_t maxConnections = 1024;  // open connections; more are refused at once
    // Open connections from one client address; 0 means a quarter of maxConnections. The
    // trusted proxies (ServerSettings) are not limited.
    size_t maxConnectionsPerAddress = 0;
    int ioThreads = 2;            // threads running the network side
    size_t workerThreads = 64;    // threads running the services (they wait on storage)
    double savesPerSecond = 1.0;  // per account, refilled continuously
    double saveBurst = 10.0;      // per account
    size_t messageLogEntries = 1000;
    int storagePoolSize = 8;
    // SQLite: once the write-ahead log passes this size, the writer checkpoints it back to
    // the start between two commit groups (and truncates it when saves pause).
    size_t walCheckpointBytes = 16u << 20;
    // SQLite: accounts whose current record is answered from memory (0: always read the
    // database). Writes by other processes on the same file are seen at the next request.
    size_t recordCacheEntries = 100000;
    size_t logQueueLines = 8192;  // request-log lines waiting for stdout; more are dropped
    int stopGraceSeconds = 10;    // after SIGTERM, the longest wait for requests in flight
};

struct ServerSettings {
    std::string listen;   // HOST:PORT
    std::string storage;  // sqlite:///abs/path.db or postgresql://...
    std::string tlsCert;
    std::string tlsKey;
    std::vector<std::string> tokenPublicKeys;
    // The `aud` every identity token must carry: the platform's client id of the game.
    std::string tokenAudience = "comboclimb-save";
    bool plainHttp = false;
    // Addresses of reverse proxies and load balancers in front of the server: every client
    // arrives from them, so the per-address connection limit does not apply to them.
    std::vector<std::string> trustedProxies;
    // Origins of pages elsewhere that may call the services from a browser (CORS), exactly
    // as browsers send them: "https://game.example". None by default.
    std::vector<std::string> allowedOrigins;
    // A folder whose files are served on GET (the built browser game); empty: none.
    std::string webRoot;
    Limits limits;
    BoardSettings board;
};

// maxConnectionsPerAddress with its default applied.
size_t ConnectionsPerAddress(const Limits& l);

// Reads a TOML settings file over `s` (keys: listen, storage, tls_cert, tls_key,
// token_public_keys, token_audience, plain_http, trusted_proxies, allowed_origins, web_root,
// and [limits] and [board]
// tables). Throws std::runtime_error.
void ApplyTomlFile(const std::string& path, ServerSettings& s);
// COMBOCLIMB_LISTEN, COMBOCLIMB_STORAGE, COMBOCLIMB_TLS_CERT, COMBOCLIMB_TLS_KEY,
// COMBOCLIMB_TOKEN_PUBLIC_KEYS (comma-separated), COMBOCLIMB_TOKEN_AUDIENCE,
// COMBOCLIMB_PLAIN_HTTP (1/true).
void ApplyEnvironment(ServerSettings& s);

struct HostPort {
    std::string host;
    int port = 0;
};
// "127.0.0.1:8443", "[::1]:8443", "localhost:8443". Throws std::runtime_error.
HostPort ParseListen(const std::string& listen);
bool IsLoopbackHost(const std::string& host);

// Everything a server needs, checked together so the operator sees one clear message.
// Throws std::runtime_error.
void Validate(const ServerSettings& s);

}  // namespace server
