#include <utility>  // Boost 1.74's asio uses std::exchange without including it

#include "HttpFrontend.h"

#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast.hpp>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <list>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Cors.h"
#include "TlsStream.h"
#include "WebRoot.h"

namespace server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;

namespace {

constexpr size_t kMaxHeaderBytes = 8192;

// The request log's clock: "2027-01-01T16:21:05.123Z". The date and time of day are
// formatted once a second; each line only adds its milliseconds.
class LogClock {
public:
    // Writes the 24 characters (no NUL) to `out`.
    void Format(char* out) {
        using namespace std::chrono;
        auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
        auto secs = static_cast<time_t>(ms / 1000);
        if (secs != formattedSecond_) {
            tm t{};
            gmtime_r(&secs, &t);
            std::snprintf(prefix_, sizeof prefix_, "%04d-%02d-%02dT%02d:%02d:%02d.",
                          t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
            formattedSecond_ = secs;
        }
        auto milli = static_cast<int>(ms % 1000);
        std::memcpy(out, prefix_, 20);
        out[20] = static_cast<char>('0' + milli / 100);
        out[21] = static_cast<char>('0' + milli / 10 % 10);
        out[22] = static_cast<char>('0' + milli % 10);
        out[23] = 'Z';
    }

private:
    time_t formattedSecond_ = -1;
    char prefix_[80] = {};
};

// What a request gets back, whichever thread made it.
struct Answer {
    int status = 200;
    std::string body;
    std::string service;
    int retryAfter = 0;
    // The rest is for the page and its cross-origin calls; set after the first four.
    struct Extra {
        std::string contentType;  // empty: application/json
        std::string contentEncoding;
        HeaderList headers;  // CORS, caching
    } extra = {};
};

// What Serve reads of a request.
struct RequestParts {
    http::verb method;
    std::string_view target, body, authorization;
    std::string_view origin, corsMethod, corsHeaders, acceptEncoding;
};

Answer ErrorAnswer(int status, const char* message) {
    return Answer{status, nlohmann::json{{"error", message}}.dump(), "", 0};
}

// Open connections per client address, shared by the I/O threads (touched once per
// connection, not per request).
class AddressLimit {
public:
    AddressLimit(size_t perAddress, const std::vector<std::string>& trusted)
        : perAddress_(perAddress) {
        for (const auto& t : trusted) trusted_.insert(KeyOf(asio::ip::make_address(t)));
    }
    // False when the address is at its limit. `counted` says whether Release is due.
    bool Acquire(const asio::ip::address& a, bool& counted) {
        Key k = KeyOf(a);
        counted = false;
        if (trusted_.count(k)) return true;
        std::lock_guard lock(mutex_);
        size_t& n = open_[k];
        if (n >= perAddress_) return false;
        ++n;
        counted = true;
        return true;
    }
    void Release(const asio::ip::address& a) {
        Key k = KeyOf(a);
        std::lock_guard lock(mutex_);
        auto it = open_.find(k);
        if (it != open_.end() && --it->second == 0) open_.erase(it);
    }

private:
    using Key = std::array<unsigned char, 16>;
    // IPv4 as its IPv6-mapped form, so both families share one table.
    static Key KeyOf(const asio::ip::address& a) {
        if (a.is_v4()) return asio::ip::make_address_v6(asio::ip::v4_mapped, a.to_v4()).to_bytes();
        return a.to_v6().to_bytes();
    }
    struct Hash {
        size_t operator()(const Key& k) const {
            return std::hash<std::string_view>{}(
                std::string_view(reinterpret_cast<const char*>(k.data()), k.size()));
        }
    };
    size_t perAddress_;
    std::unordered_set<Key, Hash> trusted_;  // fixed after construction
    std::mutex mutex_;
    std::unordered_map<Key, size_t, Hash> open_;
};

}  // namespace

struct HttpFrontend::Impl {
    ServerSettings settings;
    SaveService& service;
    Storage& storage;
    LogQueue& log;
    std::optional<ssl::context> tls;
    std::unique_ptr<asio::thread_pool> workers;
    std::atomic<bool> stopping{false};
    std::atomic<size_t> connections{0};
    AddressLimit perAddress;
    CorsPolicy cors;
    std::optional<WebRoot> webRoot;
    std::string idPrefix;
    bool inlineReads = false;  // requests run on the I/O threads (local storage only)

    // One connection, owned by its loop's list; every handler runs on that loop's thread.
    struct Connection {
        virtual ~Connection() = default;
        virtual void CloseIfIdle() = 0;
        std::list<std::unique_ptr<Connection>>::iterator where;
    };

    // An event loop with its own listening socket and its own connections.
    struct Loop {
        Impl& f;
        size_t index;
        asio::io_context io{1};
        tcp::acceptor acceptor{io};
        std::optional<asio::steady_timer> acceptRetry;
        std::list<std::unique_ptr<Connection>> open;
        uint64_t requests = 0;

        Loop(Impl& impl, size_t i) : f(impl), index(i) {}
        void Accept();
        // Destroys the connection once the handler that calls this has returned.
        void Release(Connection& c) {
            asio::post(io, [this, it = c.where] { open.erase(it); });
        }
        // "<prefix>-<n>", unique across the loops: written into `out`, its length returned.
        size_t NextRequestId(char (&out)[48]) {
            const std::string& prefix = f.idPrefix;
            size_t n = std::min(prefix.size(), sizeof out - 22);
            std::memcpy(out, prefix.data(), n);
            out[n++] = '-';
            auto r = std::to_chars(out + n, out + sizeof out, ++requests * f.loops.size() + index);
            return static_cast<size_t>(r.ptr - out);
        }
        LogClock clock;  // for this loop's log lines
    };
    std::vector<std::unique_ptr<Loop>> loops;  // last: destroyed first

    Impl(const ServerSettings& s, SaveService& svc, Storage& st, LogQueue& l)
        : settings(s),
          service(svc),
          storage(st),
          log(l),
          perAddress(ConnectionsPerAddress(s.limits), s.trustedProxies),
          cors(s.allowedOrigins) {
        if (!s.webRoot.empty()) webRoot.emplace(s.webRoot);
    }

    // Near the cap, idle keep-alive connections give their slots back sooner.
    bool NearCap() const { return connections * 4 >= settings.limits.maxConnections * 3; }

    void Log(Loop& loop, std::string_view requestId, const std::string& svc, int status,
             double ms) {
        // Every part is ours (a fixed service name, a hex id), so nothing needs escaping and
        // the line is put together directly: this runs once per request.
        char line[320];
        char* p = line;
        char* end = line + sizeof line;
        auto put = [&](std::string_view text) {
            size_t n = std::min(text.size(), static_cast<size_t>(end - p));
            std::memcpy(p, text.data(), n);
            p += n;
        };
        // Milliseconds with three decimals, as "%.3f" writes them.
        auto micros = static_cast<long long>(std::llround(std::max(0.0, ms) * 1000.0));
        put("{\"latency_ms\":");
        p = std::to_chars(p, end, micros / 1000).ptr;
        char frac[4] = {'.', static_cast<char>('0' + micros / 100 % 10),
                        static_cast<char>('0' + micros / 10 % 10),
                        static_cast<char>('0' + micros % 10)};
        put(std::string_view(frac, 4));
        put(",\"request_id\":\"");
        put(requestId.substr(0, 64));
        if (svc.empty()) {
            put("\",\"service\":null");
        } else {
            put("\",\"service\":\"");
            put(std::string_view(svc).substr(0, 64));
            put("\"");
        }
        put(",\"status\":");
        p = std::to_chars(p, end, status).ptr;
        put(",\"time\":\"");
        char time[24];
        loop.clock.Format(time);
        put(std::string_view(time, sizeof time));
        put("\"}");
        log.Write(std::string_view(line, static_cast<size_t>(p - line)));
    }

    // Answers through `done`, possibly later and from a storage thread. Blocks the calling
    // thread on storage reads.
    template <class Done>
    void Serve(const RequestParts& r, Done& done) {
        std::string_view path = r.target.substr(0, r.target.find('?'));
        const http::verb method = r.method;
        if (path == "/" && method == http::verb::options && !r.corsMethod.empty()) {
            // A browser asking whether a page of another origin may post here.
            auto p = cors.ForPreflight(r.origin, r.corsMethod, r.corsHeaders);
            Answer a{p.status, "", "preflight", 0};
            a.extra.headers = std::move(p.headers);
            return done(std::move(a));
        }
        if (path == "/" && method == http::verb::post) {
            return service.HandleAsync(
                r.body, r.authorization,
                [done = std::move(done),
                 corsHeaders = cors.ForAnswer(r.origin)](ServiceReply reply) mutable {
                    Answer a{reply.status, std::move(reply.body), std::move(reply.service),
                             reply.retryAfter};
                    a.extra.headers = std::move(corsHeaders);
                    done(std::move(a));
                });
        }
        if (webRoot && method == http::verb::get && path != "/healthz") {
            if (auto file = webRoot->Find(path, r.acceptEncoding)) {
                Answer a{200, std::move(file->body), "web", 0};
                a.extra.contentType = std::move(file->contentType);
                a.extra.contentEncoding = std::move(file->contentEncoding);
                a.extra.headers = {{"Cache-Control", "no-cache"},
                                   {"Vary", "Accept-Encoding"},
                                   {"X-Content-Type-Options", "nosniff"}};
                return done(std::move(a));
            }
            return done(ErrorAnswer(404, "not found"));
        }
        if (path == "/") return done(ErrorAnswer(405, "method not allowed"));
        if (path == "/healthz" && method == http::verb::get) {
            bool ok = storage.Healthy();
            return done(Answer{ok ? 200 : 503,
                               ok ? R"({"status":"ok"})" : R"({"error":"storage unavailable"})",
                               "healthz", 0});
        }
        done(ErrorAnswer(404, "not found"));
    }
};

namespace {

using Loop = HttpFrontend::Impl::Loop;

// One connection: read a request, answer it, repeat while keep-alive lasts. Handlers hold a
// plain pointer: the connection is destroyed only through Loop::Release, after its last
// operation has completed.
template <class Stream>
class Session final : public HttpFrontend::Impl::Connection {
public:
    template <class... Args>
    Session(Loop& loop, asio::ip::address peer, bool counted, Args&&... args)
        : loop_(loop),
          f_(loop.f),
          peer_(peer),
          counted_(counted),
          stream_(std::forward<Args>(args)...) {}

    ~Session() override {
        if (counted_) f_.perAddress.Release(peer_);
        --f_.connections;
    }

    void CloseIfIdle() override {
        if (idle_) Lowest().cancel();
    }

    void Start() {
        if constexpr (std::is_same_v<Stream, TimedSocket>) {
            ReadNext(true);
        } else {
            Lowest().expires_after(std::chrono::seconds(f_.settings.limits.readTimeoutSeconds));
            idle_ = true;  // a client that never says hello may be closed at a stop
            stream_.async_handshake([this](beast::error_code ec) {
                idle_ = false;
                if (ec) {
                    Lowest().close();
                    return loop_.Release(*this);
                }
                ReadNext(true);
            });
        }
    }

private:
    // The socket with its timeout (both stream types offer the same calls).
    Stream& Lowest() { return stream_; }

    void ReadNext(bool first) {
        if (f_.stopping) return Close();
        const Limits& l = f_.settings.limits;
        parser_.emplace();
        parser_->body_limit(f_.service.MaxBodyBytes());
        parser_->header_limit(kMaxHeaderBytes);
        int wait = l.readTimeoutSeconds;
        if (!first) wait = f_.NearCap() ? std::min(1, l.keepAliveSeconds) : l.keepAliveSeconds;
        Lowest().expires_after(std::chrono::seconds(wait));
        idle_ = buffer_.size() == 0;
        http::async_read_header(stream_, buffer_, *parser_,
                                [this](beast::error_code ec, size_t) { OnHeader(ec); });
    }

    // A client that asks first (libcurl does for bodies over 1 KiB) is told to go on, or it
    // would wait a second before sending the body.
    void OnHeader(beast::error_code ec) {
        idle_ = false;
        if (ec) return OnRead(ec);
        Lowest().expires_after(std::chrono::seconds(f_.settings.limits.readTimeoutSeconds));
        if (beast::iequals(parser_->get()[http::field::expect], "100-continue")) {
            continue_ = {http::status::continue_, 11};
            return http::async_write(stream_, continue_, [this](beast::error_code ec, size_t) {
                if (ec) return Close();
                ReadBody();
            });
        }
        ReadBody();
    }

    void ReadBody() {
        http::async_read(stream_, buffer_, *parser_,
                         [this](beast::error_code ec, size_t) { OnRead(ec); });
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
        // The answer comes back to this connection's loop from wherever it was made; made on
        // the loop itself (a local read) it is sent at once. The work guard keeps the loop
        // running meanwhile, so a stop waits for the answer.
        auto done = [this, work = asio::make_work_guard(loop_.io)](Answer a) mutable {
            if (loop_.io.get_executor().running_in_this_thread()) {
                return Reply(std::move(a), keepAlive_);
            }
            asio::post(loop_.io, [this, a = std::move(a), work = std::move(work)]() mutable {
                Reply(std::move(a), keepAlive_);
            });
        };
        if (f_.inlineReads || IsServiceCall()) {
            // Local storage: reads take microseconds and writes are handed to its writer
            // thread, so everything runs here without a thread hop. The services send what
            // may wait on remote storage to the worker pool themselves.
            Run(done);
        } else {
            // The health probe asks remote storage and waits for it: on the worker pool.
            asio::post(*f_.workers, [this, done = std::move(done)]() mutable { Run(done); });
        }
    }

    bool IsServiceCall() const {
        std::string_view target(request_.target().data(), request_.target().size());
        return request_.method() == http::verb::post && target.substr(0, target.find('?')) == "/";
    }

    template <class Done>
    void Run(Done& done) {
        auto view = [](auto s) { return std::string_view(s.data(), s.size()); };
        RequestParts parts{request_.method(),
                           view(request_.target()),
                           std::string_view(request_.body()),
                           view(request_[http::field::authorization]),
                           view(request_[http::field::origin]),
                           view(request_[http::field::access_control_request_method]),
                           view(request_[http::field::access_control_request_headers]),
                           view(request_[http::field::accept_encoding])};
        try {
            f_.Serve(parts, done);
        } catch (const std::exception&) {
            // Nothing a request does may take an I/O thread down with it. (A moved-from
            // `done` still reaches this connection; it only no longer holds the loop.)
            done(ErrorAnswer(500, "internal error"));
        }
    }

    // The answer's head is written here rather than through Beast's serializer: the fields
    // are few and known, and this runs once per request.
    void Reply(Answer a, bool keepAlive) {
        char id[48];
        std::string_view requestId(id, loop_.NextRequestId(id));
        keepAlive_ = keepAlive && !f_.stopping;
        const auto status = static_cast<http::status>(a.status);
        head_.clear();
        head_ += "HTTP/1.1 ";
        AppendNumber(head_, a.status);
        head_ += ' ';
        auto reason = http::obsolete_reason(status);
        head_.append(reason.data(), reason.size());
        head_ += "\r\n";
        auto field = [this](std::string_view name, std::string_view value) {
            head_ += name;
            head_ += ": ";
            head_ += value;
            head_ += "\r\n";
        };
        const bool noBody = a.status == 204 || a.status < 200;
        if (!noBody) {
            field("Content-Type",
                  a.extra.contentType.empty() ? "application/json" : a.extra.contentType);
        }
        if (!a.extra.contentEncoding.empty()) field("Content-Encoding", a.extra.contentEncoding);
        for (const auto& [name, value] : a.extra.headers) field(name, value);
        field("X-Request-Id", requestId);
        if (a.status == 401) field("WWW-Authenticate", "Bearer");
        if (a.retryAfter > 0) {
            head_ += "Retry-After: ";
            AppendNumber(head_, a.retryAfter);
            head_ += "\r\n";
        }
        if (noBody) {
            a.body.clear();
        } else {
            head_ += "Content-Length: ";
            AppendNumber(head_, a.body.size());
            head_ += "\r\n";
        }
        if (!keepAlive_) field("Connection", "close");
        head_ += "\r\n";
        body_ = std::move(a.body);
        std::chrono::duration<double, std::milli> ms = std::chrono::steady_clock::now() - start_;
        f_.Log(loop_, requestId, a.service, a.status, ms.count());
        Lowest().expires_after(std::chrono::seconds(f_.settings.limits.writeTimeoutSeconds));
        std::array<asio::const_buffer, 2> answer{asio::buffer(head_), asio::buffer(body_)};
        asio::async_write(stream_, answer, [this](beast::error_code ec, size_t) {
            if (ec) return Close();
            if (keepAlive_) return ReadNext(false);
            Close();
        });
    }

    template <class Number>
    static void AppendNumber(std::string& out, Number n) {
        char digits[24];
        auto r = std::to_chars(digits, digits + sizeof digits, n);
        out.append(digits, r.ptr);
    }

    void Close() {
        idle_ = false;
        if constexpr (std::is_same_v<Stream, TimedSocket>) {
            beast::error_code ec;
            stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
            stream_.close();
            loop_.Release(*this);
        } else {
            Lowest().expires_after(std::chrono::seconds(2));
            stream_.async_shutdown([this](beast::error_code) {
                Lowest().close();
                loop_.Release(*this);
            });
        }
    }

    Loop& loop_;
    HttpFrontend::Impl& f_;
    asio::ip::address peer_;
    bool counted_;
    Stream stream_;
    beast::flat_buffer buffer_;  // kept for the connection's life, reused by every request
    std::optional<http::request_parser<http::string_body>> parser_;
    http::request<http::string_body> request_;
    std::string head_, body_;  // the answer being written
    http::response<http::empty_body> continue_;
    bool keepAlive_ = false;
    std::chrono::steady_clock::time_point start_;
    bool idle_ = false;  // waiting for the first byte of a request
};

}  // namespace

void HttpFrontend::Impl::Loop::Accept() {
    acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
        if (ec) {
            if (!acceptor.is_open() || f.stopping) return;  // stopped
            // Out of descriptors or the like: try again shortly instead of spinning.
            acceptRetry.emplace(io, std::chrono::milliseconds(100));
            acceptRetry->async_wait([this](beast::error_code) {
                if (!f.stopping) Accept();
            });
            return;
        }
        beast::error_code peerError;
        auto peer = socket.remote_endpoint(peerError).address();
        bool counted = false;
        // Over a limit: refuse at once rather than queue without bound.
        if (peerError || f.connections >= f.settings.limits.maxConnections ||
            !f.perAddress.Acquire(peer, counted)) {
            beast::error_code ignored;
            socket.close(ignored);
        } else {
            ++f.connections;
            beast::error_code ignored;
            socket.set_option(tcp::no_delay(true), ignored);
            std::unique_ptr<Connection> c;
            if (f.tls) {
                c = std::make_unique<Session<TlsStream>>(*this, peer, counted, std::move(socket),
                                                         f.tls->native_handle());
            } else {
                c = std::make_unique<Session<TimedSocket>>(*this, peer, counted, std::move(socket));
            }
            auto* raw = c.get();
            raw->where = open.insert(open.end(), std::move(c));
            if (f.tls) {
                static_cast<Session<TlsStream>*>(raw)->Start();
            } else {
                static_cast<Session<TimedSocket>*>(raw)->Start();
            }
        }
        if (!f.stopping) Accept();
    });
}

namespace {

// Cheap handshakes: X25519 first, an ECDSA certificate where the operator has one, and
// resumption (tickets, and a session cache for clients that use session ids), so a client
// that reconnects skips the key exchange's signature. Idle connections give their record
// buffers back to the allocator.
void ConfigureTls(ssl::context& ctx, const ServerSettings& settings) {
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
    SSL_CTX* c = ctx.native_handle();
    SSL_CTX_set_mode(c, SSL_MODE_RELEASE_BUFFERS);
    // A record's header and its body in one read from the socket, not two.
    SSL_CTX_set_read_ahead(c, 1);
    SSL_CTX_set_options(c, SSL_OP_CIPHER_SERVER_PREFERENCE);
    if (SSL_CTX_set1_groups_list(c, "X25519:P-256:P-384") != 1 ||
        SSL_CTX_set_cipher_list(c, "ECDHE+AESGCM:ECDHE+CHACHA20") != 1) {
        throw std::runtime_error("OpenSSL refuses the TLS key exchange or cipher settings");
    }
    static const unsigned char kContext[] = "comboclimb-save";
    SSL_CTX_set_session_id_context(c, kContext, sizeof kContext - 1);
    SSL_CTX_set_session_cache_mode(c, SSL_SESS_CACHE_SERVER);
    SSL_CTX_sess_set_cache_size(c, 20000);
    SSL_CTX_set_timeout(c, 2 * 3600);
    SSL_CTX_set_num_tickets(c, 1);  // one resumption per reconnect is all a client needs
}

}  // namespace

HttpFrontend::HttpFrontend(const ServerSettings& settings, SaveService& service, Storage& storage,
                           LogQueue& log)
    : impl_(std::make_unique<Impl>(settings, service, storage, log)) {
    if (!settings.plainHttp) {
        impl_->tls.emplace(ssl::context::tls_server);
        ConfigureTls(*impl_->tls, settings);
    }
    unsigned char rnd[4];
    RAND_bytes(rnd, sizeof rnd);
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%02x%02x%02x%02x", rnd[0], rnd[1], rnd[2], rnd[3]);
    impl_->idPrefix = prefix;
    impl_->inlineReads = storage.ReadsAreLocal();
    for (int i = 0; i < std::max(1, settings.limits.ioThreads); ++i) {
        impl_->loops.push_back(std::make_unique<Impl::Loop>(*impl_, static_cast<size_t>(i)));
    }
}

HttpFrontend::~HttpFrontend() = default;

int HttpFrontend::Bind() {
    HostPort hp = ParseListen(impl_->settings.listen);
    beast::error_code ec;
    auto address = asio::ip::make_address(hp.host == "localhost" ? "127.0.0.1" : hp.host, ec);
    if (ec) throw std::runtime_error("--listen needs an IP address, got " + hp.host);
    tcp::endpoint ep(address, static_cast<unsigned short>(hp.port));
    // Every loop listens on the same port; the first one picks it when it is 0.
    for (auto& loop : impl_->loops) {
        auto& a = loop->acceptor;
        a.open(ep.protocol(), ec);
        if (!ec) a.set_option(asio::socket_base::reuse_address(true), ec);
        if (!ec) {
            int one = 1;
            if (::setsockopt(a.native_handle(), SOL_SOCKET, SO_REUSEPORT, &one, sizeof one) != 0)
                ec.assign(errno, boost::system::system_category());
        }
        if (!ec) a.bind(ep, ec);
        if (!ec) a.listen(1024, ec);
        if (ec)
            throw std::runtime_error("cannot listen on " + impl_->settings.listen + ": " +
                                     ec.message());
        ep.port(a.local_endpoint().port());
    }
    return ep.port();
}

void HttpFrontend::Run() {
    const Limits& l = impl_->settings.limits;
    // Only storage that waits on a network needs threads that may block.
    impl_->workers = std::make_unique<asio::thread_pool>(
        impl_->inlineReads ? 1 : std::max<size_t>(1, l.workerThreads));
    impl_->service.OffloadBlockingWork([&pool = *impl_->workers](std::function<void()> work) {
        asio::post(pool, std::move(work));
    });
    for (auto& loop : impl_->loops) {
        asio::post(loop->io, [&loop = *loop] { loop.Accept(); });
    }
    std::vector<std::thread> io;
    for (size_t i = 1; i < impl_->loops.size(); ++i) {
        io.emplace_back([&loop = *impl_->loops[i]] { loop.io.run(); });
    }
    impl_->loops[0]->io.run();
    for (auto& t : io) t.join();
    impl_->workers->join();
    impl_->service.OffloadBlockingWork(nullptr);
}

void HttpFrontend::Stop() {
    if (impl_->stopping.exchange(true)) return;
    for (auto& loop : impl_->loops) {
        asio::post(loop->io, [&loop = *loop] {
            beast::error_code ec;
            loop.acceptor.close(ec);
            if (loop.acceptRetry) loop.acceptRetry->cancel();
            for (auto& c : loop.open) c->CloseIfIdle();
        });
    }
}

}  // namespace server
