/*
 * Tells from the text alone, with no name lookup, whether a host is the local machine, which is
 * what lets CheckUrl accept plain http.
 */
#include <algorithm>
#include <cctype>

#include "platform/http/HttpClient.h"

namespace platform::http {

// Shared by the libcurl and the browser transports.
bool HttpClient::IsLoopbackHost(const std::string& host) {
    std::string h = host;
    std::transform(h.begin(), h.end(), h.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (h == "localhost" || h == "[::1]" || h == "::1") return true;
    // 127.0.0.0/8 written as a dotted quad.
    if (h.rfind("127.", 0) != 0) return false;
    int parts = 0;
    size_t i = 0;
    while (i <= h.size()) {
        size_t dot = h.find('.', i);
        std::string part = h.substr(i, dot == std::string::npos ? std::string::npos : dot - i);
        // The order matters: std::stoi runs only on one to three digits, so it can neither throw
        // nor overflow.
        if (part.empty() || part.size() > 3 ||
            !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
            std::stoi(part) > 255) {
            return false;
        }
        ++parts;
        if (dot == std::string::npos) break;
        i = dot + 1;
    }
    // "127.1" stops at two parts and "127.0.0.1.5" reaches five, so both are refused.
    return parts == 4;
}

}  // namespace platform::http
