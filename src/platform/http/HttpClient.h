#pragma once
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::http {

struct HttpRequest {
    std::string url;
    std::string body;
    std::string contentType = "application/x-www-form-urlencoded";
    // Extra header lines, name and value (Authorization and the like). Never logged.
    std::vector<std::pair<std::string, std::string>> headers;
    // A CA bundle to trust instead of the system's (a local server's own certificate). The
    // browser has its own trust store and ignores it.
    std::filesystem::path caFile;
    // The browser cannot bound the connection alone: there the total time-out bounds both.
    std::chrono::milliseconds connectTimeout{5000};
    std::chrono::milliseconds totalTimeout{20000};
    // An answer body larger than this fails the exchange instead of filling memory.
    size_t maxResponseBytes = size_t(8) << 20;
};

struct HttpResponse {
    bool ok = false;    // a status below 400 and the whole body read
    long status = 0;    // 0 when no answer came
    std::string body;   // the answer body, when ok
    std::string error;  // why not, when not ok
};

// HTTP POSTs: libcurl on the desktop, the browser's own HTTP stack in the page. TLS peers are
// always verified (certificate and host name); plain http:// is refused unless the host is a
// loopback address, and redirects are not followed.
class HttpClient {
public:
    // A blocking exchange. Safe to call from several threads at once, each with its own
    // request. The page's one thread may not block: there it fails at once (use HttpExchange).
    static HttpResponse Post(const HttpRequest& request);

    // Scheme and host checks alone, without a request: the reason, or nothing when allowed.
    static std::optional<std::string> CheckUrl(const std::string& url);
    static bool IsLoopbackHost(const std::string& host);

    // The response once an answer has come, alike for both transports: a body over the
    // request's limit or an error status fails the exchange.
    static HttpResponse Answered(long status, std::string body, bool tooLarge,
                                 const HttpRequest& request);

private:
    // The lower-case scheme and the host as the transport itself reads the URL, so the check
    // and the transfer agree; nothing when the URL does not parse.
    static std::optional<std::pair<std::string, std::string>> SchemeAndHost(const std::string& url);
};

// One POST under way, started by the constructor and never waited on: on the desktop a worker
// thread of its own runs HttpClient::Post; in the page the browser runs the request and
// delivers its answer on the page's thread between frames. The exchange runs to its end even
// when the object is dropped first.
class HttpExchange {
public:
    // ended, if given, runs once with the response just before Finished() turns true: on the
    // worker thread (desktop) or on the page's thread (browser). It must touch nothing shared.
    explicit HttpExchange(HttpRequest request,
                          std::function<void(const HttpResponse&)> ended = nullptr);
    ~HttpExchange();
    HttpExchange(const HttpExchange&) = delete;
    HttpExchange& operator=(const HttpExchange&) = delete;

    // True once the exchange has ended (acquire ordering: the response is complete then).
    bool Finished() const;
    // The response; only meaningful once Finished() is true.
    const HttpResponse& Response() const;

    // What the transport and the owner share.
    struct State {
        HttpRequest request;
        std::function<void(const HttpResponse&)> ended;
        HttpResponse response;
        std::atomic<bool> finished{false};
        // Stores the response, runs ended, then sets finished (release).
        void Finish(HttpResponse r);
    };

private:
    struct Runner;  // the transport's own part (a worker thread, or nothing)
    std::shared_ptr<State> state_;
    std::unique_ptr<Runner> runner_;
};

}  // namespace platform::http
