#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// Cross-origin answers for the browser build served from another origin. Only the origins
// listed in the settings (`allowed_origins`, each exactly as a browser sends it in Origin:
// "https://game.example" or "http://127.0.0.1:8000") get CORS headers; any other origin gets
// none, so the browser keeps the answer from that page. Requests without Origin (the game's
// own client, curl) are not cross-origin and are answered as always.
class CorsPolicy {
public:
    explicit CorsPolicy(std::vector<std::string> allowedOrigins);

    bool Allows(std::string_view origin) const;

    // The headers an answer to a request from `origin` carries (none when not allowed).
    HeaderList ForAnswer(std::string_view origin) const;

    struct Preflight {
        int status = 403;
        HeaderList headers;
    };
    // The answer to OPTIONS with Access-Control-Request-Method: 204 and the permissions when
    // the origin is allowed, the method is POST and the headers asked for are among
    // Content-Type and Authorization; 403 without CORS headers otherwise.
    Preflight ForPreflight(std::string_view origin, std::string_view method,
                           std::string_view requestHeaders) const;

private:
    std::vector<std::string> allowed_;
};

}  // namespace server
