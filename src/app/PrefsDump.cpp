#include "app/PrefsDump.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/CharConv.h"
#include "engine/PreferenceStore.h"

namespace app {

namespace {

// Floats print as the shortest decimal that reads back as the same float.
double ShortestDouble(float f) {
    char buf[64];
    auto [end, ec] = engine::ToChars(buf, buf + sizeof buf, f);
    double d = f;
    if (ec == std::errc()) engine::FromChars(buf, end, d);
    return d;
}

}  // namespace

std::string PrefsDumpJson(const engine::PreferenceStore& store) {
    // A sorted object (a search tree): each key goes in in logarithmic time, where an
    // insertion-ordered one searches all the keys before it.
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, value] : store.All()) {
        if (auto* i = std::get_if<int>(&value))
            out.emplace(key, *i);
        else if (auto* f = std::get_if<float>(&value))
            out.emplace(key, ShortestDouble(*f));
        else
            out.emplace(key, std::get<std::string>(value));
    }
    return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace app
