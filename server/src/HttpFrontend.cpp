#include <utility>  // Boost 1.74's asio uses std::exchange without including it

#include "HttpFrontend.h"

#include <openssl/rand.h>
#include <unistd.h>

#include <atomic>
#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast.hpp>
#include <boost/beast/ssl.hpp>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

namespace server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;

namespace {

constexpr size_t kMaxHeaderBytes = 8192;

std::string TimeNow() {
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    time_t secs = static_cast<time_t>(ms / 1000);
    tm t{};
    gmtime_r(&secs, &t);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", t.tm_year + 1900,
                  t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec,
                  static_cast<int>(ms % 1000));
    return buf;
}

// What a request gets back, whichever thread made it.
struct Answer {
    int status = 200;
    std::string body;
    std::string service;
    int retryAfter = 0;
};

Answer ErrorAnswer(int status, const char* message) {
    return Answer{status, nlohmann::json{{"error", message}}.dump(), "", 0};
}

}  // namespace

struct HttpFrontend::Impl {
    ServerSettings settings;
    SaveService& service;
    Storage& storage;
    asio::io_context io;
    std::optional<ssl::context> tls;
    // Accepting and Stop() run on one strand: the acceptor is not safe to share.
    tcp::acceptor acceptor{asio::make_strand(io)};
    std::optional<asio::steady_timer> acceptRetry;
    std::unique_ptr<asio::thread_pool> workers;
    std::atomic<bool> stopping{false};
    std::atomic<size_t> connections{0};
    std::string idPrefix;
    std::atomic<uint64_t> counter{0};

    // Every open connection, so that Stop() can close the ones waiting for a request; the
    // others close themselves after answering.
    struct Connection {
        virtual ~Connection() = default;
        virtual void CloseIfIdle() = 0;
    };
    std::mutex connectionsMutex;
    std::unordered_map<uint64_t, std::weak_ptr<Connection>> open;
    uint64_t nextConnection = 0;
    bool inlineReads = false;  // requests run on the I/O threads (local storage only)

    Impl(const ServerSettings& s, SaveService& svc, Storage& st)
        : settings(s), service(svc), storage(st) {}

    std::string NextRequestId() {
        char buf[48];
        std::snprintf(buf, sizeof buf, "%s-%llu", idPrefix.c_str(),
                      static_cast<unsigned long long>(++counter));
        return buf;
    }

    void Log(const std::string& requestId, const std::string& svc, int status, double ms) {
        // Every part is ours (a fixed service name, a hex id), so nothing needs escaping and
        // the line is formatted directly: this runs once per request.
        char line[256];
        std::string service = svc.empty() ? "null" : "\"" + svc + "\"";
        int len =
            std::snprintf(line, sizeof line,
                          "{\"latency_ms\":%.3f,\"request_id\":\"%s\",\"service\":%s,\"status\":%d,"
                          "\"time\":\"%s\"}\n",
                          ms, requestId.c_str(), service.c_str(), status, TimeNow().c_str());
        if (len <= 0) return;
        // One write per line keeps lines whole when several threads log at once.
        ssize_t n = ::write(STDOUT_FILENO, line,
                            std::min<size_t>(static_cast<size_t>(len), sizeof line - 1));
        (void)n;
    }

    // Answers through `done`, possibly later and from a storage thread. Blocks the calling
    // thread on storage reads.
    void Serve(http::verb method, std::string_view target, std::string_view body,
               std::string_view authorization, std::function<void(Answer)> done) {
        std::string_view path = target.substr(0, target.find('?'));
        if (path == "/") {
            if (method != http::verb::post) return done(ErrorAnswer(405, "method not allowed"));
            return service.HandleAsync(body, authorization, [done](ServiceReply r) {
                done(Answer{r.status, std::move(r.body), std::move(r.service), r.retryAfter});
            });
        }
        if (path == "/healthz" && method == http::verb::get) {
            bool ok = storage.Healthy();
            return done(Answer{ok ? 200 : 503,
                               ok ? R"({"status":"ok"})" : R"({"error":"storage unavailable"})",
                               "healthz", 0});
        }
        done(ErrorAnswer(404, "not found"));
    }

    void Accept();
};

namespace {

// One connection: read a request, answer it, repeat while keep-alive lasts.
template <class Stream>
class Session : public HttpFrontend::Impl::Connection,
                public std::enable_shared_from_this<Session<Stream>> {
public:
    template <class... Args>
    Session(HttpFrontend::Impl& f, Args&&... args) : f_(f), stream_(std::forward<Args>(args)...) {}

    ~Session() override {
        {
            std::lock_guard lock(f_.connectionsMutex);
            f_.open.erase(id_);
        }
        --f_.connections;
    }

    void CloseIfIdle() override {
        asio::post(stream_.get_executor(), [self = this->shared_from_this()] {
            if (self->idle_) self->Lowest().cancel();
        });
    }

    void Start() {
        {
            std::lock_guard lock(f_.connectionsMutex);
            id_ = ++f_.nextConnection;
            f_.open.emplace(id_, this->weak_from_this());
        }
        if constexpr (std::is_same_v<Stream, beast::tcp_stream>) {
            ReadNext(true);
        } else {
            Lowest().expires_after(std::chrono::seconds(f_.settings.limits.readTimeoutSeconds));
            stream_.async_handshake(ssl::stream_base::server,
                                    [self = this->shared_from_this()](beast::error_code ec) {
                                        if (!ec) self->ReadNext(true);
                                    });
        }
    }

private:
    beast::tcp_stream& Lowest() { return beast::get_lowest_layer(stream_); }

    void ReadNext(bool first) {
        if (f_.stopping) return Close();
        const Limits& l = f_.settings.limits;
        parser_.emplace();
        parser_->body_limit(l.maxBodyBytes);
        parser_->header_limit(kMaxHeaderBytes);
        Lowest().expires_after(
            std::chrono::seconds(first ? l.readTimeoutSeconds : l.keepAliveSeconds));
        idle_ = buffer_.size() == 0;
        http::async_read_header(stream_, buffer_, *parser_,
                                [self = this->shared_from_this()](beast::error_code ec, size_t) {
                                    self->OnHeader(ec);
                                });
    }

    // A client that asks first (libcurl does for bodies over 1 KiB) is told to go on, or it
    // would wait a second before sending the body.
    void OnHeader(beast::error_code ec) {
        idle_ = false;
        if (ec) return OnRead(ec);
        Lowest().expires_after(std::chrono::seconds(f_.settings.limits.readTimeoutSeconds));
        if (beast::iequals(parser_->get()[http::field::expect], "100-continue")) {
            continue_ = {http::status::continue_, 11};
            return http::async_write(
                stream_, continue_,
                [self = this->shared_from_this()](beast::error_code ec, size_t) {
                    if (ec) return self->Close();
                    self->ReadBody();
                });
        }
        ReadBody();
    }

    void ReadBody() {
        http::async_read(
            stream_, buffer_, *parser_,
            [self = this->shared_from_this()](beast::error_code ec, size_t) { self->OnRead(ec); });
    }

    void OnRead(beast::error_code ec) {
        idle_ = false;
        start_ = std::chrono::steady_clock::now();
        if (ec == http::error::end_of_stream || ec == beast::error::timeout ||
            ec == asio::error::operation_aborted || ec == asio::error::eof ||
            ec == ssl::error::stream_truncated) {
            return Close();
        }
        if (ec == http::error::body_limit)
            return Reply(ErrorAnswer(413, "request too large"), false);
        if (ec == http::error::header_limit) {
            return Reply(ErrorAnswer(431, "request headers too large"), false);
        }
        if (ec) {
            // A broken socket gets no answer; malformed HTTP gets a 400.
            if (ec.category() == http::make_error_code(http::error::end_of_stream).category()) {
                return Reply(ErrorAnswer(400, "bad request"), false);
            }
            return Close();
        }
        request_ = parser_->release();
        keepAlive_ = request_.keep_alive();
        Lowest().expires_never();
        // The answer comes back to this connection's strand from wherever it was made. The
        // work guard keeps the I/O loop alive meanwhile, so a stop waits for the answer.
        auto done = [self = this->shared_from_this(),
                     work = asio::make_work_guard(f_.io)](Answer a) mutable {
            auto ex = self->stream_.get_executor();
            asio::post(
                ex, [self = std::move(self), a = std::move(a), work = std::move(work)]() mutable {
                    self->Reply(std::move(a), self->keepAlive_);
                });
        };
        if (f_.inlineReads) {
            // Local storage: reads take microseconds and writes are handed to its writer
            // thread, so everything runs here without a thread hop.
            Run(std::move(done));
        } else {
            // Remote storage blocks for a round trip: run on the worker pool.
            asio::post(*f_.workers,
                       [self = this->shared_from_this(), done = std::move(done)]() mutable {
                           self->Run(std::move(done));
                       });
        }
    }

    template <class Done>
    void Run(Done done) {
        auto target = request_.target();
        auto auth = request_[http::field::authorization];
        std::function<void(Answer)> answer(std::move(done));
        try {
            f_.Serve(request_.method(), std::string_view(target.data(), target.size()),
                     std::string_view(request_.body()), std::string_view(auth.data(), auth.size()),
                     answer);
        } catch (const std::exception&) {
            // Nothing a request does may take an I/O thread down with it.
            answer(ErrorAnswer(500, "internal error"));
        }
    }

    void Reply(Answer a, bool keepAlive) {
        std::string id = f_.NextRequestId();
        response_ = {};
        response_.version(11);
        response_.result(static_cast<unsigned>(a.status));
        response_.set(http::field::content_type, "application/json");
        response_.set("X-Request-Id", id);
        if (a.status == 401) response_.set(http::field::www_authenticate, "Bearer");
        if (a.retryAfter > 0) response_.set(http::field::retry_after, std::to_string(a.retryAfter));
        response_.body() = std::move(a.body);
        keepAlive_ = keepAlive && !f_.stopping;
        response_.keep_alive(keepAlive_);
        response_.prepare_payload();
        std::chrono::duration<double, std::milli> ms = std::chrono::steady_clock::now() - start_;
        f_.Log(id, a.service, a.status, ms.count());
        Lowest().expires_after(std::chrono::seconds(f_.settings.limits.writeTimeoutSeconds));
        http::async_write(stream_, response_,
                          [self = this->shared_from_this()](beast::error_code ec, size_t) {
                              if (ec) return self->Close();
                              if (self->keepAlive_) return self->ReadNext(false);
                              self->Close();
                          });
    }

    void Close() {
        idle_ = false;
        if constexpr (std::is_same_v<Stream, beast::tcp_stream>) {
            beast::error_code ec;
            stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
            stream_.close();
        } else {
            Lowest().expires_after(std::chrono::seconds(2));
            stream_.async_shutdown(
                [self = this->shared_from_this()](beast::error_code) { self->Lowest().close(); });
        }
    }

    HttpFrontend::Impl& f_;
    Stream stream_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    http::request<http::string_body> request_;
    http::response<http::string_body> response_;
    http::response<http::empty_body> continue_;
    bool keepAlive_ = false;
    std::chrono::steady_clock::time_point start_;
    uint64_t id_ = 0;
    bool idle_ = false;  // waiting for the first byte of a request; touched on the strand only
};

}  // namespace

void HttpFrontend::Impl::Accept() {
    acceptor.async_accept(asio::make_strand(io), [this](beast::error_code ec, tcp::socket socket) {
        if (ec) {
            if (!acceptor.is_open() || stopping) return;  // stopped
            // Out of descriptors or the like: try again shortly instead of spinning.
            acceptRetry.emplace(acceptor.get_executor(), std::chrono::milliseconds(100));
            acceptRetry->async_wait([this](beast::error_code) {
                if (!stopping) Accept();
            });
            return;
        } else if (connections >= settings.limits.maxConnections) {
            // Over the limit: refuse at once rather than queue without bound.
            beast::error_code ignored;
            socket.close(ignored);
        } else {
            ++connections;
            beast::error_code ignored;
            socket.set_option(tcp::no_delay(true), ignored);
            if (tls) {
                std::make_shared<Session<beast::ssl_stream<beast::tcp_stream>>>(
                    *this, std::move(socket), *tls)
                    ->Start();
            } else {
                std::make_shared<Session<beast::tcp_stream>>(*this, std::move(socket))->Start();
            }
        }
        if (!stopping) Accept();
    });
}

HttpFrontend::HttpFrontend(const ServerSettings& settings, SaveService& service, Storage& storage)
    : impl_(std::make_unique<Impl>(settings, service, storage)) {
    if (!settings.plainHttp) {
        impl_->tls.emplace(ssl::context::tls_server);
        auto& ctx = *impl_->tls;
        ctx.set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 |
                        ssl::context::no_sslv3 | ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1 |
                        ssl::context::single_dh_use);
        beast::error_code ec;
        ctx.use_certificate_chain_file(settings.tlsCert, ec);
        if (!ec) ctx.use_private_key_file(settings.tlsKey, ssl::context::pem, ec);
        if (ec) {
            throw std::runtime_error("cannot load the TLS certificate " + settings.tlsCert +
                                     " and key " + settings.tlsKey + ": " + ec.message());
        }
    }
    unsigned char rnd[4];
    RAND_bytes(rnd, sizeof rnd);
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%02x%02x%02x%02x", rnd[0], rnd[1], rnd[2], rnd[3]);
    impl_->idPrefix = prefix;
    impl_->inlineReads = storage.ReadsAreLocal();
}

HttpFrontend::~HttpFrontend() = default;

int HttpFrontend::Bind() {
    HostPort hp = ParseListen(impl_->settings.listen);
    beast::error_code ec;
    auto address = asio::ip::make_address(hp.host == "localhost" ? "127.0.0.1" : hp.host, ec);
    if (ec) throw std::runtime_error("--listen needs an IP address, got " + hp.host);
    tcp::endpoint ep(address, static_cast<unsigned short>(hp.port));
    auto& a = impl_->acceptor;
    a.open(ep.protocol(), ec);
    if (!ec) a.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) a.bind(ep, ec);
    if (!ec) a.listen(1024, ec);
    if (ec)
        throw std::runtime_error("cannot listen on " + impl_->settings.listen + ": " +
                                 ec.message());
    return a.local_endpoint().port();
}

void HttpFrontend::Run() {
    const Limits& l = impl_->settings.limits;
    // Only storage that waits on a network needs threads that may block.
    impl_->workers = std::make_unique<asio::thread_pool>(
        impl_->inlineReads ? 1 : std::max<size_t>(1, l.workerThreads));
    impl_->Accept();
    std::vector<std::thread> io;
    for (int i = 1; i < std::max(1, l.ioThreads); ++i) io.emplace_back([this] { impl_->io.run(); });
    impl_->io.run();
    for (auto& t : io) t.join();
    impl_->workers->join();
}

void HttpFrontend::Stop() {
    if (impl_->stopping.exchange(true)) return;
    asio::post(impl_->acceptor.get_executor(), [this] {
        beast::error_code ec;
        impl_->acceptor.close(ec);
        if (impl_->acceptRetry) impl_->acceptRetry->cancel();
        std::vector<std::shared_ptr<Impl::Connection>> open;
        {
            std::lock_guard lock(impl_->connectionsMutex);
            for (auto& [id, weak] : impl_->open) {
                if (auto c = weak.lock()) open.push_back(std::move(c));
            }
        }
        for (auto& c : open) c->CloseIfIdle();
    });
}

}  // namespace server
