#include "HttpFrontend.h"

#include <httplib.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace server {
namespace {

// The library listens with a backlog of 5, which drops connections when many clients
// arrive at once; listening again on the bound socket raises it.
template <class Base>
class TunedServer : public Base {
public:
    using Base::Base;
    int ListenSocket() const { return this->svr_sock_; }
};

std::string TimeNow() {
    using namespace std::chrono;
    auto now = system_clock::now();
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count();
    time_t secs = static_cast<time_t>(ms / 1000);
    tm t{};
    gmtime_r(&secs, &t);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", t.tm_year + 1900,
                  t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec,
                  static_cast<int>(ms % 1000));
    return buf;
}

const char* Reason(int status) {
    switch (status) {
        case 400: return "bad request";
        case 404: return "not found";
        case 405: return "method not allowed";
        case 408: return "request timeout";
        case 413: return "request too large";
        case 414: return "request line too long";
        case 431: return "request headers too large";
        default: return "request failed";
    }
}

}  // namespace

HttpFrontend::HttpFrontend(const ServerSettings& settings, SaveService& service,
                           Storage& storage)
    : settings_(settings), service_(service), storage_(storage) {
    if (settings_.plainHttp) {
        http_ = std::make_unique<TunedServer<httplib::Server>>();
    } else {
        auto tls = std::make_unique<TunedServer<httplib::SSLServer>>(settings_.tlsCert.c_str(),
                                                                      settings_.tlsKey.c_str());
        if (!tls->is_valid()) {
            throw std::runtime_error("cannot load the TLS certificate " + settings_.tlsCert +
                                     " and key " + settings_.tlsKey);
        }
        SSL_CTX_set_min_proto_version(tls->ssl_context(), TLS1_2_VERSION);
        http_ = std::move(tls);
    }
    unsigned char rnd[4];
    RAND_bytes(rnd, sizeof rnd);
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%02x%02x%02x%02x", rnd[0], rnd[1], rnd[2], rnd[3]);
    idPrefix_ = prefix;

    const Limits& l = settings_.limits;
    size_t threads = l.maxConnections;
    http_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    http_->set_payload_max_length(l.maxBodyBytes);
    http_->set_read_timeout(l.readTimeoutSeconds, 0);
    http_->set_write_timeout(l.writeTimeoutSeconds, 0);
    http_->set_keep_alive_timeout(l.keepAliveSeconds);
    http_->set_keep_alive_max_count(100000);
    http_->set_tcp_nodelay(true);

    http_->Post("/", [this](const httplib::Request& req, httplib::Response& res) {
        auto start = std::chrono::steady_clock::now();
        std::string id = NextRequestId();
        ServiceReply reply = service_.Handle(req.body, req.get_header_value("Authorization"));
        res.status = reply.status;
        res.set_header("X-Request-Id", id);
        if (reply.status == 401) res.set_header("WWW-Authenticate", "Bearer");
        if (reply.retryAfter > 0) res.set_header("Retry-After", std::to_string(reply.retryAfter));
        res.set_content(std::move(reply.body), "application/json");
        std::chrono::duration<double, std::milli> ms = std::chrono::steady_clock::now() - start;
        Log(id, reply.service, reply.status, ms.count());
    });
    http_->Get("/healthz", [this](const httplib::Request&, httplib::Response& res) {
        auto start = std::chrono::steady_clock::now();
        std::string id = NextRequestId();
        bool ok = storage_.Healthy();
        res.status = ok ? 200 : 503;
        res.set_header("X-Request-Id", id);
        res.set_content(ok ? R"({"status":"ok"})" : R"({"error":"storage unavailable"})",
                        "application/json");
        std::chrono::duration<double, std::milli> ms = std::chrono::steady_clock::now() - start;
        Log(id, "healthz", res.status, ms.count());
    });
    // Failures the library answers itself (unknown path, too large, malformed HTTP) still get
    // a JSON body and a log line.
    http_->set_error_handler(httplib::Server::HandlerWithResponse(
        [this](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        std::string id = NextRequestId();
        res.set_header("X-Request-Id", id);
        res.set_content(nlohmann::json{{"error", Reason(res.status)}}.dump(), "application/json");
        Log(id, "", res.status, 0.0);
        return httplib::Server::HandlerResponse::Handled;
    }));
    http_->set_exception_handler(
        [this](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
            std::string id = NextRequestId();
            res.status = 500;
            res.set_header("X-Request-Id", id);
            res.set_content(R"({"error":"internal error"})", "application/json");
            Log(id, "", 500, 0.0);
        });
}

HttpFrontend::~HttpFrontend() = default;

int HttpFrontend::Bind() {
    HostPort hp = ParseListen(settings_.listen);
    int port = hp.port;
    if (port == 0) {
        port = http_->bind_to_any_port(hp.host);
        if (port <= 0) throw std::runtime_error("cannot listen on " + settings_.listen);
    } else if (!http_->bind_to_port(hp.host, port)) {
        throw std::runtime_error("cannot listen on " + settings_.listen);
    }
    int fd = settings_.plainHttp
                 ? static_cast<TunedServer<httplib::Server>&>(*http_).ListenSocket()
                 : static_cast<TunedServer<httplib::SSLServer>&>(*http_).ListenSocket();
    ::listen(fd, 1024);
    return port;
}

void HttpFrontend::Run() { http_->listen_after_bind(); }

void HttpFrontend::Stop() { http_->stop(); }

std::string HttpFrontend::NextRequestId() {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%s-%llu", idPrefix_.c_str(),
                  static_cast<unsigned long long>(++counter_));
    return buf;
}

void HttpFrontend::Log(const std::string& requestId, const std::string& service, int status,
                       double latencyMs) {
    nlohmann::json line{{"time", TimeNow()},
                        {"request_id", requestId},
                        {"service", service.empty() ? nlohmann::json(nullptr) : nlohmann::json(service)},
                        {"status", status},
                        {"latency_ms", std::round(latencyMs * 1000.0) / 1000.0}};
    std::string text = line.dump() + "\n";
    // One write per line keeps lines whole when many threads log at once.
    ssize_t n = ::write(STDOUT_FILENO, text.data(), text.size());
    (void)n;
}

}  // namespace server
