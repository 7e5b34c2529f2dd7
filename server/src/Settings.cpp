/*
 * Fills the server's settings from a TOML file and from environment variables, and checks the
 * result. Both sources overwrite only what they mention, so untouched fields keep their earlier
 * value and whichever source is applied later wins. Validate belongs after both, because it judges
 * the combined settings, such as plain HTTP against the listen host. Problems are reported by
 * throwing std::runtime_error with a message for the operator.
 */
#include "Settings.h"

#include <arpa/inet.h>

#include <toml++/toml.h>
#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "BoardSettingsToml.h"

namespace server {
namespace {

// An absent key leaves out unchanged. Numbers must be above zero. A floating-point field takes 5
// as well as 5.0, but an integer field uses value_exact and refuses 5.0. Strings may be empty
// here; Validate rejects that where it matters.
template <class T>
void Read(const toml::node_view<toml::node>& v, T& out, const char* name) {
    if (!v) return;
    if constexpr (std::is_same_v<T, std::string>) {
        if (auto x = v.value<std::string>()) {
            out = *x;
            return;
        }
    } else if constexpr (std::is_same_v<T, bool>) {
        if (auto x = v.value<bool>()) {
            out = *x;
            return;
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        if (auto x = v.value<double>(); x && *x > 0) {
            out = *x;
            return;
        }
    } else {
        if (auto x = v.value_exact<int64_t>(); x && *x > 0) {
            out = static_cast<T>(*x);
            return;
        }
    }
    // Reached when the key is present but no branch above accepted its value.
    throw std::runtime_error(std::string("settings: ") + name + " has the wrong type or range");
}

// Appends to out, so entries already there are kept.
void ReadList(const toml::node_view<toml::node>& v, std::vector<std::string>& out,
              const char* name) {
    if (!v) return;
    auto* arr = v.as_array();
    if (!arr) throw std::runtime_error(std::string("settings: ") + name + " must be a list");
    for (auto& k : *arr) {
        auto x = k.value<std::string>();
        if (!x) throw std::runtime_error(std::string("settings: ") + name + " must hold strings");
        out.push_back(*x);
    }
}

}  // namespace

// Zero means no explicit limit, and a quarter of all connections is used: 1000 gives 250. The
// floor of 1 matters below 4, where the division gives 0 and would admit nobody.
size_t ConnectionsPerAddress(const Limits& l) {
    if (l.maxConnectionsPerAddress > 0) return l.maxConnectionsPerAddress;
    return std::max<size_t>(1, l.maxConnections / 4);
}

void ApplyTomlFile(const std::string& path, ServerSettings& s) {
    toml::table t;
    try {
        t = toml::parse_file(path);
    } catch (const toml::parse_error& e) {
        // The parser's description does not name the file, so the path is added.
        throw std::runtime_error("settings file " + path + ": " + std::string(e.description()));
    }
    Read(t["listen"], s.listen, "listen");
    Read(t["storage"], s.storage, "storage");
    Read(t["tls_cert"], s.tlsCert, "tls_cert");
    Read(t["tls_key"], s.tlsKey, "tls_key");
    Read(t["plain_http"], s.plainHttp, "plain_http");
    ReadList(t["token_public_keys"], s.tokenPublicKeys, "token_public_keys");
    Read(t["token_audience"], s.tokenAudience, "token_audience");
    ReadList(t["trusted_proxies"], s.trustedProxies, "trusted_proxies");
    ReadList(t["allowed_origins"], s.allowedOrigins, "allowed_origins");
    Read(t["web_root"], s.webRoot, "web_root");
    // Without a limits table this is an empty view, and looking up keys in it gives empty views
    // again, so the reads below leave the defaults alone.
    auto l = t["limits"];
    Limits& m = s.limits;
    Read(l["max_body_bytes"], m.maxBodyBytes, "limits.max_body_bytes");
    Read(l["max_record_bytes"], m.maxRecordBytes, "limits.max_record_bytes");
    Read(l["max_account_id_bytes"], m.maxAccountIdBytes, "limits.max_account_id_bytes");
    Read(l["max_message_bytes"], m.maxMessageBytes, "limits.max_message_bytes");
    Read(l["read_timeout_seconds"], m.readTimeoutSeconds, "limits.read_timeout_seconds");
    Read(l["write_timeout_seconds"], m.writeTimeoutSeconds, "limits.write_timeout_seconds");
    Read(l["keep_alive_seconds"], m.keepAliveSeconds, "limits.keep_alive_seconds");
    Read(l["max_connections"], m.maxConnections, "limits.max_connections");
    Read(l["max_connections_per_address"], m.maxConnectionsPerAddress,
         "limits.max_connections_per_address");
    Read(l["io_threads"], m.ioThreads, "limits.io_threads");
    Read(l["worker_threads"], m.workerThreads, "limits.worker_threads");
    Read(l["saves_per_second"], m.savesPerSecond, "limits.saves_per_second");
    Read(l["save_burst"], m.saveBurst, "limits.save_burst");
    Read(l["message_log_entries"], m.messageLogEntries, "limits.message_log_entries");
    Read(l["storage_pool_size"], m.storagePoolSize, "limits.storage_pool_size");
    Read(l["wal_checkpoint_bytes"], m.walCheckpointBytes, "limits.wal_checkpoint_bytes");
    Read(l["record_cache_entries"], m.recordCacheEntries, "limits.record_cache_entries");
    Read(l["log_queue_lines"], m.logQueueLines, "limits.log_queue_lines");
    Read(l["stop_grace_seconds"], m.stopGraceSeconds, "limits.stop_grace_seconds");
    // The const access gives a view of const nodes, unlike the mutable views that Read takes.
    ApplyBoardToml(std::as_const(t)["board"], s.board);
}

void ApplyEnvironment(ServerSettings& s) {
    // A variable that is set but empty counts as unset, so it cannot blank a value from the file.
    auto env = [](const char* name) -> const char* {
        const char* v = std::getenv(name);
        return v && *v ? v : nullptr;
    };
    if (auto v = env("COMBOCLIMB_LISTEN")) s.listen = v;
    if (auto v = env("COMBOCLIMB_STORAGE")) s.storage = v;
    if (auto v = env("COMBOCLIMB_TLS_CERT")) s.tlsCert = v;
    if (auto v = env("COMBOCLIMB_TLS_KEY")) s.tlsKey = v;
    if (auto v = env("COMBOCLIMB_TOKEN_PUBLIC_KEYS")) {
        // The variable replaces the keys from the file instead of adding to them. A value of only
        // commas therefore leaves no keys, which Validate refuses.
        s.tokenPublicKeys.clear();
        std::string all = v;
        size_t start = 0;
        // Empty pieces are skipped: "a,,b" gives "a" at 0, nothing at 2 and "b" at 3. After a
        // trailing comma start equals the size, where substr is still valid and returns an empty
        // string.
        while (start <= all.size()) {
            size_t comma = all.find(',', start);
            std::string one =
                all.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            if (!one.empty()) s.tokenPublicKeys.push_back(one);
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
    if (auto v = env("COMBOCLIMB_TOKEN_AUDIENCE")) s.tokenAudience = v;
    if (auto v = env("COMBOCLIMB_PLAIN_HTTP")) {
        std::string t = v;
        // Other values, "TRUE" included, mean false and override a true from the file.
        s.plainHttp = t == "1" || t == "true" || t == "yes";
    }
}

HostPort ParseListen(const std::string& listen) {
    HostPort hp;
    std::string portText;
    if (!listen.empty() && listen[0] == '[') {
        auto close = listen.find(']');
        // An IPv6 host is bracketed so that its colons are not taken for the port's. In
        // "[::1]:8443" the bracket closes at 4, the colon is at 5, the host is "::1" and the port
        // text starts at 6.
        if (close == std::string::npos || close + 1 >= listen.size() || listen[close + 1] != ':') {
            throw std::runtime_error("--listen must be HOST:PORT, got " + listen);
        }
        hp.host = listen.substr(1, close - 1);
        portText = listen.substr(close + 2);
    } else {
        // The last colon splits host from port. One at position 0 means the host is empty, which
        // is refused, so ":8443" does not silently listen everywhere.
        auto colon = listen.rfind(':');
        if (colon == std::string::npos || colon == 0) {
            throw std::runtime_error("--listen must be HOST:PORT, got " + listen);
        }
        hp.host = listen.substr(0, colon);
        portText = listen.substr(colon + 1);
    }
    // stoi would accept a sign, leading spaces or trailing text, and throws its own exceptions on
    // bad input. Five digits at most keeps the value to 99999, which fits an int and leaves the
    // range check below to refuse 65536 and up.
    if (portText.empty() || portText.size() > 5 ||
        portText.find_first_not_of("0123456789") != std::string::npos) {
        throw std::runtime_error("--listen port must be a number, got " + listen);
    }
    hp.port = std::stoi(portText);
    if (hp.port > 65535) throw std::runtime_error("--listen port out of range: " + listen);
    return hp;
}

bool IsLoopbackHost(const std::string& host) {
    if (host == "localhost") return true;
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
    return false;
}

// Stops at the first problem. Certificate and key settings are only tested for being non-empty;
// the files are not opened here.
void Validate(const ServerSettings& s) {
    if (s.listen.empty()) throw std::runtime_error("--listen HOST:PORT is required");
    HostPort hp = ParseListen(s.listen);
    if (s.storage.empty()) throw std::runtime_error("--storage URL is required");
    if (s.plainHttp) {
        if (!IsLoopbackHost(hp.host)) {
            throw std::runtime_error("--plain-http is only allowed on a loopback address, not " +
                                     hp.host);
        }
    } else if (s.tlsCert.empty() || s.tlsKey.empty()) {
        throw std::runtime_error(
            "--tls-cert and --tls-key are required (or --plain-http on "
            "a loopback address)");
    }
    for (const auto& proxy : s.trustedProxies) {
        in_addr v4{};
        in6_addr v6{};
        if (inet_pton(AF_INET, proxy.c_str(), &v4) != 1 &&
            inet_pton(AF_INET6, proxy.c_str(), &v6) != 1) {
            throw std::runtime_error("trusted_proxies needs IP addresses, got " + proxy);
        }
    }
    if (s.tokenPublicKeys.empty()) {
        throw std::runtime_error("--token-public-key FILE is required (at least one)");
    }
    if (s.tokenAudience.empty()) throw std::runtime_error("token_audience must not be empty");
    ValidateBoard(s.board);
}

}  // namespace server
