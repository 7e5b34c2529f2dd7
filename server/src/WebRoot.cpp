#include "WebRoot.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace server {

namespace fs = std::filesystem;

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent-decoded; none for a broken escape or a NUL.
std::optional<std::string> Decode(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '%') {
            if (i + 2 >= s.size()) return std::nullopt;
            int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            c = char(hi * 16 + lo);
            i += 2;
        }
        if (c == '\0') return std::nullopt;
        out.push_back(c);
    }
    return out;
}

bool Accepts(std::string_view acceptEncoding, std::string_view coding) {
    // A coding named in the list, not refused with q=0.
    size_t at = 0;
    while (at < acceptEncoding.size()) {
        size_t comma = acceptEncoding.find(',', at);
        std::string_view item = acceptEncoding.substr(
            at, comma == std::string_view::npos ? std::string_view::npos : comma - at);
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        std::string_view name = item.substr(0, item.find(';'));
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        bool refused = item.find("q=0") != std::string_view::npos &&
                       item.find("q=0.") == std::string_view::npos;
        if (name == coding && !refused) return true;
        if (comma == std::string_view::npos) break;
        at = comma + 1;
    }
    return false;
}

std::optional<std::string> ReadWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

WebRoot::WebRoot(const fs::path& dir) {
    std::error_code ec;
    root_ = fs::canonical(dir, ec);
    if (ec || !fs::is_directory(root_, ec)) {
        throw std::runtime_error("--web-root " + dir.string() + " is not a folder");
    }
}

std::string WebRoot::TypeOf(const fs::path& name) {
    static const std::vector<std::pair<std::string, std::string>> types = {
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".wasm", "application/wasm"},
        {".data", "application/octet-stream"},
        {".json", "application/json"},
        {".css", "text/css; charset=utf-8"},
        {".png", "image/png"},
        {".svg", "image/svg+xml"},
        {".ico", "image/x-icon"},
        {".txt", "text/plain; charset=utf-8"},
    };
    std::string ext = name.extension().string();
    for (const auto& [e, type] : types) {
        if (e == ext) return type;
    }
    return "application/octet-stream";
}

std::optional<fs::path> WebRoot::Resolve(std::string_view path) const {
    auto decoded = Decode(path);
    if (!decoded || decoded->empty() || decoded->front() != '/') return std::nullopt;
    std::string rel = decoded->substr(1);
    if (rel.empty() || rel.back() == '/') rel += "index.html";
    if (rel.find('\\') != std::string::npos) return std::nullopt;
    // Every part a plain name: no "..", ".", empty parts or hidden files.
    for (const auto& part : fs::path(rel)) {
        std::string p = part.string();
        if (p.empty() || p.front() == '.') return std::nullopt;
    }
    std::error_code ec;
    fs::path file = fs::weakly_canonical(root_ / rel, ec);
    if (ec) return std::nullopt;
    // A link may not lead out of the folder.
    auto [r, f] = std::mismatch(root_.begin(), root_.end(), file.begin(), file.end());
    if (r != root_.end()) return std::nullopt;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    return file;
}

std::optional<WebRoot::File> WebRoot::Find(std::string_view path,
                                           std::string_view acceptEncoding) const {
    auto file = Resolve(path);
    if (!file) return std::nullopt;
    File out;
    out.contentType = TypeOf(*file);
    for (const auto& [suffix, coding] :
         {std::pair<const char*, const char*>{".br", "br"}, {".gz", "gzip"}}) {
        if (!Accepts(acceptEncoding, coding)) continue;
        fs::path packed = *file;
        packed += suffix;
        std::error_code ec;
        if (!fs::is_regular_file(packed, ec)) continue;
        if (auto body = ReadWhole(packed)) {
            out.body = std::move(*body);
            out.contentEncoding = coding;
            return out;
        }
    }
    auto body = ReadWhole(*file);
    if (!body) return std::nullopt;
    out.body = std::move(*body);
    return out;
}

}  // namespace server
