/*
 * Collects components across the world's root objects, joins lists into text, builds string-keyed
 * maps from alternating arguments and parses text into typed values. Text goes through
 * detail::TextOf and AnyText, while numbers are read by ParseWhole and ParseReal. Convert answers
 * bad input with an empty optional, which leaves the fallback to the caller.
 */
#pragma once
// Template bodies of Vesk::Util that need the value texts and the world.
#include "engine/World.h"
#include "runtime/ValueText.h"

namespace Vesk {

template <class T>
std::vector<T*> Util::FindAllInCurrentScene() {
    std::vector<T*> out;
    for (const auto& root : engine::World::Get().Roots())
        FindAllInHierarchyRecuvely<T>(root.get(), &out);
    return out;
}

template <class T>
std::string Util::MergeListToString(const std::vector<T>& list, std::string_view delimeter,
                                    std::string* usethis) {
    return MergeListToString(
        list, [](const T& e) { return detail::TextOf(e); }, delimeter, usethis);
}

template <class... A>
std::map<std::string, std::any> Util::VDict(A&&... args) {
    std::vector<std::any> flat{std::any(std::forward<A>(args))...};
    std::map<std::string, std::any> out;
    // Arguments are read as key, value, key, value. The bound i + 1 drops a last key that has no
    // value, so VDict("a", 1, "b") holds just "a".
    for (size_t i = 0; i + 1 < flat.size(); i += 2) {
        out.try_emplace(detail::AnyText(flat[i]), flat[i + 1]);  // a key given twice is skipped
    }
    return out;
}

namespace detail {
std::optional<long long> ParseWhole(std::string_view text);
std::optional<double> ParseReal(std::string_view text);
}  // namespace detail

template <class T>
std::optional<T> Util::Convert(std::string_view text) {
    if constexpr (std::is_same_v<T, std::string>) {
        return std::string(text);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (text == "True" || text == "true") return true;
        if (text == "False" || text == "false") return false;
        return std::nullopt;
    } else if constexpr (std::is_integral_v<T>) {
        auto v = detail::ParseWhole(text);
        // The text is parsed as long long first and then checked against T, so "3000000000" gives
        // no value for a 32-bit int instead of wrapping.
        if (!v || *v < (long long)std::numeric_limits<T>::min() ||
            *v > (long long)std::numeric_limits<T>::max())
            return std::nullopt;
        return T(*v);
    } else {
        auto v = detail::ParseReal(text);
        if (!v) return std::nullopt;
        return T(*v);
    }
}

}  // namespace Vesk
