#pragma once
#include <chrono>
#include <filesystem>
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
    // A CA bundle to trust instead of the system's (a local server's own certificate).
    std::filesystem::path caFile;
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

// A blocking HTTP POST through libcurl. TLS peers are always verified (certificate and host
// name); plain http:// is refused unless the host is a loopback address, and redirects are not
// followed. Safe to call from several threads at once, each with its own request.
class HttpClient {
public:
    static HttpResponse Post(const HttpRequest& request);

    // Scheme and host checks alone, without a request: the reason, or nothing when allowed.
    static std::optional<std::string> CheckUrl(const std::string& url);
    static bool IsLoopbackHost(const std::string& host);
};

}  // namespace platform::http
