#pragma once
#include <any>
#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/CharConv.h"
#include "engine/Object.h"

namespace Vesk::detail {

// Numbers in the runtime's default form: the shortest text that reads back the same value.
template <class F>
std::string FloatText(F v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    auto r = engine::ToChars(buf, buf + sizeof buf, v);
    std::string s(buf, r.ptr);
    if (auto e = s.find('e'); e != std::string::npos) s[e] = 'E';
    return s;
}

// The text of a value: texts as they are, True/False, numbers, ToString() when the type has one,
// an object's name; the empty text for nothing.
template <class T>
std::string TextOf(const T& v) {
    using D = std::decay_t<T>;
    if constexpr (std::is_same_v<D, std::string>) {
        return v;
    } else if constexpr (std::is_convertible_v<const D&, std::string_view>) {
        return std::string(std::string_view(v));
    } else if constexpr (std::is_same_v<D, bool>) {
        return v ? "True" : "False";
    } else if constexpr (std::is_same_v<D, char>) {
        return std::string(1, v);
    } else if constexpr (std::is_floating_point_v<D>) {
        return FloatText(v);
    } else if constexpr (std::is_arithmetic_v<D>) {
        return std::to_string(v);
    } else if constexpr (std::is_enum_v<D>) {
        return std::to_string(static_cast<std::underlying_type_t<D>>(v));
    } else if constexpr (std::is_same_v<D, std::nullptr_t>) {
        return "";
    } else if constexpr (requires { v.ToString(); }) {
        return std::string(v.ToString());
    } else if constexpr (std::is_pointer_v<D>) {
        if (!v) return "";
        if constexpr (std::is_base_of_v<engine::Object,
                                        std::remove_cv_t<std::remove_pointer_t<D>>>) {
            return v->Name();
        } else {
            return TextOf(*v);
        }
    } else if constexpr (requires {
                             v.has_value();
                             *v;
                         }) {
        return v ? TextOf(*v) : std::string();
    } else if constexpr (requires {
                             v.get();
                             bool(v);
                         }) {
        return v ? TextOf(*v) : std::string();
    } else if constexpr (requires(std::ostream & o) { o << v; }) {
        std::ostringstream s;
        s << v;
        return s.str();
    } else {
        return typeid(D).name();
    }
}

// std::any holding one of the common value types.
std::string AnyText(const std::any& a);

}  // namespace Vesk::detail
