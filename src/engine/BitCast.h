#pragma once
#include <type_traits>

namespace engine {

// std::bit_cast, which not every standard library has yet (the browser tool-chain's lacks
// it); the compilers' own builtin underneath, as the libraries that have it use.
template <class To, class From>
constexpr To BitCast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From), "BitCast needs types of one size");
    static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
    return __builtin_bit_cast(To, from);
}

}  // namespace engine
