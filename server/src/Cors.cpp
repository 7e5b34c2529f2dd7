/*
 * Decides which other origins may read the server's answers. The constructor normalises the
 * configured origins once; Allows compares against that list, and both ForAnswer and ForPreflight
 * go through it, so a refused origin gets no CORS headers.
 */
#include "Cors.h"

#include <algorithm>
#include <cctype>

namespace server {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // The lambda takes unsigned char because tolower is undefined for most negative values.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The request headers a page of the game sends beyond the always-allowed ones.
bool HeadersAllowed(std::string_view list) {
    while (!list.empty()) {
        size_t comma = list.find(',');
        // Without a comma, substr takes the whole rest. Empty items, as between two commas, are
        // passed over.
        std::string name = Lower(Trim(list.substr(0, comma)));
        if (!name.empty() && name != "content-type" && name != "authorization") return false;
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return true;
}

}  // namespace

CorsPolicy::CorsPolicy(std::vector<std::string> allowedOrigins) {
    // Origins compare without case in scheme and host, and without a trailing slash.
    for (auto& origin : allowedOrigins) {
        std::string o = Lower(origin);
        while (!o.empty() && o.back() == '/') o.pop_back();
        if (!o.empty()) allowed_.push_back(std::move(o));
    }
}

bool CorsPolicy::Allows(std::string_view origin) const {
    // "null" (sandboxed frames, files) is never an origin one can vouch for.
    if (origin.empty() || origin == "null") return false;
    return std::find(allowed_.begin(), allowed_.end(), Lower(origin)) != allowed_.end();
}

HeaderList CorsPolicy::ForAnswer(std::string_view origin) const {
    if (!Allows(origin)) return {};
    // Echoes the caller's spelling, not the stored one, because browsers compare it exactly; Vary
    // keeps caches from giving one origin's answer to another.
    return {{"Access-Control-Allow-Origin", std::string(origin)}, {"Vary", "Origin"}};
}

CorsPolicy::Preflight CorsPolicy::ForPreflight(std::string_view origin, std::string_view method,
                                               std::string_view requestHeaders) const {
    Preflight p;
    // The answer stays 403 without headers unless all three tests pass; the method is compared
    // with case.
    if (!Allows(origin) || method != "POST" || !HeadersAllowed(requestHeaders)) return p;
    p.status = 204;
    p.headers = ForAnswer(origin);
    p.headers.emplace_back("Access-Control-Allow-Methods", "POST");
    p.headers.emplace_back("Access-Control-Allow-Headers", "Content-Type, Authorization");
    // In seconds: how long a browser may reuse this permission before asking again.
    p.headers.emplace_back("Access-Control-Max-Age", "600");
    return p;
}

}  // namespace server
