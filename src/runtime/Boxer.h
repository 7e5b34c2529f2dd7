/*
 * Holds one value, usually behind a shared pointer so that holders of the pointer see each other's
 * writes, while Clone makes a separate holder with a copy.
 */
#pragma once
#include <any>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

namespace Vesk {

// A shared, mutable holder of one value: callbacks write their results into it.
template <class T>
class Boxer {
public:
    T value{};

    Boxer() = default;
    Boxer(T v) : value(std::move(v)) {}
    void Set(T t) { value = std::move(t); }
    std::shared_ptr<Boxer> Clone() const { return std::make_shared<Boxer>(value); }
    operator T() const { return value; }
    // Compiled only for the types that use it, so a box of std::any, which has no stream output,
    // works as long as nothing calls this.
    std::string ToString() const {
        if constexpr (std::is_same_v<T, std::string>) {
            return value;
        } else if constexpr (std::is_same_v<T, bool>) {
            return value ? "True" : "False";
        } else {
            std::ostringstream s;
            s << value;
            return s.str();
        }
    }
};

using box = Boxer<std::any>;  // empty: holds nothing
using intbox = Boxer<int>;    // empty: 0
using strbox = Boxer<std::string>;

template <class T>
std::shared_ptr<Boxer<T>> Boxing(T t) {
    return std::make_shared<Boxer<T>>(std::move(t));
}

}  // namespace Vesk
