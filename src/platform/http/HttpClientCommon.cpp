/*
 * Decides which URLs may be posted to and turns a finished transfer into a result its owner can
 * poll for. CheckUrl splits the URL through the transport's SchemeAndHost and puts plain http
 * hosts to IsLoopbackHost. Once an answer is in, Answered sorts it into success or error, and
 * State::Finish publishes it behind the finished flag, which must read true before Response is
 * used.
 */
#include <algorithm>
#include <cctype>

#include "platform/http/HttpClient.h"

// Shared by the libcurl and the browser transports.
namespace platform::http {

std::optional<std::string> HttpClient::CheckUrl(const std::string& url) {
    // Only absolute URLs: a transport would otherwise guess a scheme or take the page's.
    if (url.find("://") == std::string::npos) return "the address " + url + " is not absolute";
    auto parts = SchemeAndHost(url);
    if (!parts || parts->second.empty()) return "the address " + url + " has no host";
    const auto& [scheme, host] = *parts;
    // The scheme arrives in lower case, so exact comparison is enough.
    if (scheme == "https") return std::nullopt;
    if (scheme == "http") {
        if (IsLoopbackHost(host)) return std::nullopt;
        return "plain http is allowed only for loopback hosts (" + host + ")";
    }
    return "the address " + url + " is not an https:// address";
}

bool HttpClient::IsLoopbackHost(const std::string& host) {
    std::string h = host;
    std::transform(h.begin(), h.end(), h.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (h == "localhost" || h == "[::1]" || h == "::1") return true;
    // 127.0.0.0/8 written as a dotted quad.
    if (h.rfind("127.", 0) != 0) return false;
    int parts = 0;
    size_t i = 0;
    // The bound includes h.size() so that a trailing dot yields a last, empty part: "127.0.0.1."
    // is refused instead of passing with four.
    while (i <= h.size()) {
        size_t dot = h.find('.', i);
        std::string part = h.substr(i, dot == std::string::npos ? std::string::npos : dot - i);
        if (part.empty() || part.size() > 3 ||
            !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
            std::stoi(part) > 255) {
            return false;
        }
        ++parts;
        if (dot == std::string::npos) break;
        i = dot + 1;
    }
    return parts == 4;
}

HttpResponse HttpClient::Answered(long status, std::string body, bool tooLarge,
                                  const HttpRequest& request) {
    HttpResponse out;
    out.status = status;
    // Size is judged before status: an oversized answer with status 500 reports the size, while
    // out.status still says 500.
    if (tooLarge) {
        out.error =
            "the answer is larger than " + std::to_string(request.maxResponseBytes) + " bytes";
    } else if (status >= 400) {
        out.error = "the server answered with status " + std::to_string(status);
    } else {
        out.ok = true;
        out.body = std::move(body);
    }
    return out;
}

void HttpExchange::State::Finish(HttpResponse r) {
    response = std::move(r);
    if (ended) ended(response);
    // Pairs with the acquire load in Finished(): a thread that sees true also sees the whole
    // response and whatever ended wrote.
    finished.store(true, std::memory_order_release);
}

bool HttpExchange::Finished() const {
    return state_->finished.load(std::memory_order_acquire);
}

const HttpResponse& HttpExchange::Response() const {
    return state_->response;
}

}  // namespace platform::http
