#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/http/HttpClient.h"

namespace platform::http {

namespace {

// The browser's own reading of the URL (the WHATWG parser, as fetch reads it): "scheme\nhost"
// into out, its length, or -1 when the URL does not parse or does not fit.
EM_JS(int, cc_url_scheme_and_host, (const char* url, char* out, int size), {
    try {
        var u = new URL(UTF8ToString(url));
        var text = u.protocol.slice(0, -1) + String.fromCharCode(10) + u.hostname;
        if (lengthBytesUTF8(text) + 1 > size) return -1;
        stringToUTF8(text, out, size);
        return lengthBytesUTF8(text);
    } catch (e) {
        return -1;
    }
});

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// What fetch's callbacks need: the shared state (whose request holds the body and the header
// texts the browser reads) and when the exchange began, to tell a time-out from other failures.
struct InFlight {
    std::shared_ptr<HttpExchange::State> state;
    std::vector<const char*> headerPointers;
    std::vector<std::string> headerTexts;
    double startedMs = 0;
};

void Ended(emscripten_fetch_t* fetch, bool success) {
    std::unique_ptr<InFlight> flight(static_cast<InFlight*>(fetch->userData));
    const HttpRequest& request = flight->state->request;
    long status = fetch->status;
    HttpResponse response;
    if (success || status >= 400) {
        const bool tooLarge = fetch->numBytes > request.maxResponseBytes;
        std::string body;
        if (!tooLarge && fetch->data) body.assign(fetch->data, size_t(fetch->numBytes));
        response = HttpClient::Answered(status, std::move(body), tooLarge, request);
    } else {
        // The browser tells a page no more than "no answer" (refused, unreachable, an untrusted
        // certificate, a CORS refusal all look the same); a time-out is told by the clock.
        double elapsed = emscripten_get_now() - flight->startedMs;
        if (elapsed + 50 >= double(request.totalTimeout.count())) {
            response.error = "the exchange with " + request.url + " timed out after " +
                             std::to_string(long(elapsed)) + " milliseconds";
        } else {
            response.error = "no answer from " + request.url +
                             " (unreachable, refused, an untrusted certificate or an origin the "
                             "server does not allow)";
        }
    }
    emscripten_fetch_close(fetch);
    flight->state->Finish(std::move(response));
}

void Succeeded(emscripten_fetch_t* fetch) {
    Ended(fetch, true);
}
void Failed(emscripten_fetch_t* fetch) {
    Ended(fetch, false);
}

}  // namespace

std::optional<std::pair<std::string, std::string>> HttpClient::SchemeAndHost(
    const std::string& url) {
    char parts[2048];
    if (cc_url_scheme_and_host(url.c_str(), parts, sizeof parts) < 0) return std::nullopt;
    std::string text(parts);
    size_t newline = text.find('\n');
    if (newline == std::string::npos) return std::nullopt;
    return std::pair{Lower(text.substr(0, newline)), text.substr(newline + 1)};
}

// The page's one thread may not wait on the network: a blocking exchange fails at once.
HttpResponse HttpClient::Post(const HttpRequest&) {
    HttpResponse response;
    response.error = "a blocking HTTP exchange is not possible in the browser";
    return response;
}

// Nothing of the transport's own to keep: fetch holds the exchange until its callback.
struct HttpExchange::Runner {};

HttpExchange::HttpExchange(HttpRequest request, std::function<void(const HttpResponse&)> ended)
    : state_(std::make_shared<State>()), runner_(std::make_unique<Runner>()) {
    state_->request = std::move(request);
    state_->ended = std::move(ended);
    const HttpRequest& r = state_->request;
    if (auto refused = HttpClient::CheckUrl(r.url)) {
        HttpResponse response;
        response.error = *refused;
        state_->Finish(std::move(response));
        return;
    }

    auto flight = std::make_unique<InFlight>();
    flight->state = state_;
    // The browser sets Content-Length and the rest; no redirect is followed (fetch's XHR
    // follows them, but the save server sends none, and a redirect to another origin fails CORS).
    flight->headerTexts.push_back("Content-Type");
    flight->headerTexts.push_back(r.contentType);
    for (const auto& [name, value] : r.headers) {
        flight->headerTexts.push_back(name);
        flight->headerTexts.push_back(value);
    }
    for (const auto& text : flight->headerTexts) flight->headerPointers.push_back(text.c_str());
    flight->headerPointers.push_back(nullptr);
    flight->startedMs = emscripten_get_now();

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "POST");
    // REPLACE: straight to the network, never an answer from fetch's IndexedDB cache.
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
    attr.requestHeaders = flight->headerPointers.data();
    attr.requestData = r.body.data();
    attr.requestDataSize = r.body.size();
    attr.timeoutMSecs = static_cast<unsigned long>(r.totalTimeout.count());
    attr.withCredentials = EM_FALSE;
    attr.onsuccess = &Succeeded;
    attr.onerror = &Failed;
    // The callbacks own the flight from here on: fetch calls exactly one of them, perhaps
    // before it returns (a request the browser refuses at once).
    InFlight* owned = flight.release();
    attr.userData = owned;
    if (!emscripten_fetch(&attr, r.url.c_str())) {
        std::unique_ptr<InFlight> back(owned);  // refused before it began: no callback comes
        HttpResponse response;
        response.error = "the browser refused to start a request to " + r.url;
        state_->Finish(std::move(response));
    }
}

// An exchange under way keeps its share of the state in its callbacks, so nothing waits here.
HttpExchange::~HttpExchange() = default;

}  // namespace platform::http
