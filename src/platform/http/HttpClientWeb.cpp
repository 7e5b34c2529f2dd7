#include <algorithm>
#include <cctype>

#include "platform/http/HttpClient.h"

namespace platform::http {

namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Scheme and host of an absolute URL: scheme "://" [user "@"] host [":" port] [path...].
std::optional<std::pair<std::string, std::string>> SchemeAndHost(const std::string& url) {
    size_t colon = url.find("://");
    if (colon == std::string::npos || colon == 0) return std::nullopt;
    std::string rest = url.substr(colon + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (size_t at = rest.rfind('@'); at != std::string::npos) rest = rest.substr(at + 1);
    std::string host = rest;
    if (!host.empty() && host.front() == '[') {
        host = host.substr(0, host.find(']') == std::string::npos ? host.size() : host.find(']') + 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    return std::pair{Lower(url.substr(0, colon)), host};
}

}  // namespace

std::optional<std::string> HttpClient::CheckUrl(const std::string& url) {
    if (url.find("://") == std::string::npos) return "the address " + url + " is not absolute";
    auto parts = SchemeAndHost(url);
    if (!parts || parts->second.empty()) return "the address " + url + " has no host";
    const auto& [scheme, host] = *parts;
    if (scheme == "https") return std::nullopt;
    if (scheme == "http") {
        if (IsLoopbackHost(host)) return std::nullopt;
        return "plain http is allowed only for loopback hosts (" + host + ")";
    }
    return "the address " + url + " is not an https:// address";
}

// The page's one thread may not wait on the network: a blocking exchange fails at once.
HttpResponse HttpClient::Post(const HttpRequest&) {
    HttpResponse response;
    response.error = "a blocking HTTP exchange is not possible in the browser";
    return response;
}

}  // namespace platform::http
