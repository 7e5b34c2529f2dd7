#include "Verifier.h"

#include <nlohmann/json.hpp>

#include "platform/codec/Utf8.h"

namespace server {
namespace {

// The first line of a text, cut short, as something safe to show.
std::string OneLine(const std::string& text) {
    std::string line = text.substr(0, text.find('\n'));
    if (line.size() > 200) line.resize(200);
    return platform::codec::ReplaceInvalidUtf8(line);
}

bool ReadFigures(const std::string& out, Verification& v, bool& matches) {
    std::string line = out.substr(0, out.find('\n'));
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_object()) return false;
    auto integer = [&](const char* k) {
        auto it = j.find(k);
        return it != j.end() && it->is_number_integer() && it->get<int64_t>() >= 0;
    };
    if (!integer("frames") || !integer("height_mm") || !j.contains("seed") ||
        !j["seed"].is_number_unsigned() || !j.contains("matches") || !j["matches"].is_boolean()) {
        return false;
    }
    matches = j["matches"].get<bool>();
    v.frames = j["frames"].get<int64_t>();
    v.heightMm = j["height_mm"].get<int64_t>();
    v.height = j.contains("height") && j["height"].is_number()
                   ? j["height"].get<double>()
                   : static_cast<double>(v.heightMm) / 1000;
    v.seed = j["seed"].get<uint64_t>();
    if (j.contains("build") && j["build"].is_string())
        v.build = OneLine(j["build"].get<std::string>());
    if (j.contains("hash") && j["hash"].is_string()) v.hash = OneLine(j["hash"].get<std::string>());
    return true;
}

}  // namespace

Verification ReadVerifierAnswer(int exitCode, const std::string& out, const std::string& err) {
    Verification v;
    using Kind = Verification::Kind;
    if (exitCode == 2) {
        v.kind = Kind::Refused;
        v.detail = OneLine(err);
        return v;
    }
    if (exitCode != 0 && exitCode != 3) {
        v.kind = Kind::Failed;
        v.detail = exitCode < 0 ? "killed by signal " + std::to_string(-exitCode)
                                : "exit code " + std::to_string(exitCode) + ": " + OneLine(err);
        return v;
    }
    bool matches = false;
    if (!ReadFigures(out, v, matches)) {
        if (exitCode == 3) {
            v.kind = Kind::Diverges;  // the exit code says it all
            return v;
        }
        v.kind = Kind::Failed;
        v.detail = "unreadable answer: " + OneLine(out);
        return v;
    }
    v.kind = exitCode == 0 && matches ? Kind::Matches : Kind::Diverges;
    return v;
}

}  // namespace server
