#include "platform/http/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>
#include <thread>

namespace platform::http {

namespace {

void GlobalInit() {
    // curl_global_init is not thread-safe on every libcurl build: run it once, first.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct SlistDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

struct Sink {
    std::string body;
    size_t limit = 0;
    bool overflow = false;
};

size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    size_t n = size * count;
    // The chunk that would pass the limit is dropped whole: with a limit of 10 and 8 bytes held, 3
    // more make 11 and are refused, while 2 more fill it exactly and pass.
    if (sink->body.size() + n > sink->limit) {
        sink->overflow = true;
        return 0;  // libcurl ends the transfer with a write error
    }
    sink->body.append(data, n);
    return n;
}

std::string Lower(std::string s) {
    // tolower is defined only for unsigned char values and EOF, so the lambda's parameter type
    // matters for bytes above 127.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

struct UrlDeleter {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};

}  // namespace

// libcurl's own reading of the URL.
std::optional<std::pair<std::string, std::string>> HttpClient::SchemeAndHost(
    const std::string& url) {
    std::unique_ptr<CURLU, UrlDeleter> u(curl_url());
    if (!u || curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
        return std::nullopt;
    }
    char* scheme = nullptr;
    char* host = nullptr;
    std::optional<std::pair<std::string, std::string>> out;
    if (curl_url_get(u.get(), CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(u.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK) {
        out.emplace(Lower(scheme), host);
    }
    curl_free(scheme);
    curl_free(host);
    return out;
}

HttpResponse HttpClient::Post(const HttpRequest& request) {
    HttpResponse out;
    if (auto refused = CheckUrl(request.url)) {
        out.error = *refused;
        return out;
    }
    GlobalInit();
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) {
        out.error = "the HTTP client could not be created";
        return out;
    }
    std::unique_ptr<curl_slist, SlistDeleter> headers;
    auto addHeader = [&headers](const std::string& line) {
        curl_slist* next = curl_slist_append(headers.get(), line.c_str());
        if (next) {
            (void)headers.release();
            headers.reset(next);
        }
    };
    addHeader("Content-Type: " + request.contentType);
    // No "Expect: 100-continue" round trip for small bodies.
    addHeader("Expect:");
    for (const auto& [name, value] : request.headers) addHeader(name + ": " + value);

    Sink sink;
    sink.limit = request.maxResponseBytes;
    char errorText[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);  // time-outs without signals: worker threads
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // X25519 first whatever the system's OpenSSL policy says: a P-384 exchange costs a phone
    // about six times the CPU. The NIST curves stay for servers without X25519.
    curl_easy_setopt(c, CURLOPT_SSL_EC_CURVES, "X25519:P-256:P-384:P-521");
    std::string caFile = request.caFile.string();
    if (!caFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, caFile.c_str());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(request.connectTimeout.count()));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(request.totalTimeout.count()));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);

    CURLcode code = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &out.status);
    if (code != CURLE_OK && !sink.overflow) {
        out.error = errorText[0] ? std::string(errorText) : std::string(curl_easy_strerror(code));
        return out;
    }
    return Answered(out.status, std::move(sink.body), sink.overflow, request);
}

// A worker thread per exchange, holding its own share of the state.
struct HttpExchange::Runner {
    std::thread worker;
};

HttpExchange::HttpExchange(HttpRequest request, std::function<void(const HttpResponse&)> ended)
    : state_(std::make_shared<State>()), runner_(std::make_unique<Runner>()) {
    state_->request = std::move(request);
    state_->ended = std::move(ended);
    runner_->worker =
        std::thread([state = state_] { state->Finish(HttpClient::Post(state->request)); });
}

HttpExchange::~HttpExchange() {
    // A finished worker is joined; one still waiting on the network is let go (it owns its
    // share of the state), so dropping an exchange never blocks the frame.
    if (Finished()) {
        runner_->worker.join();
    } else {
        runner_->worker.detach();
    }
}

}  // namespace platform::http
