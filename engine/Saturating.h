#pragma once
// Integer sums of values read from outside (settings, archives, servers) without signed overflow:
// saturating ones stop at the type's ends, wrapping ones go round like unsigned arithmetic.
#include <limits>
#include <type_traits>

namespace engine {

template <class T>
constexpr T SaturatingAdd(T a, T b) {
    static_assert(std::is_integral_v<T> && std::is_signed_v<T>);
    T sum{};
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

template <class T>
constexpr T SaturatingSub(T a, T b) {
    static_assert(std::is_integral_v<T> && std::is_signed_v<T>);
    T difference{};
    if (!__builtin_sub_overflow(a, b, &difference)) return difference;
    return b < 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

template <class T>
constexpr T WrappingAdd(T a, T b) {
    using U = std::make_unsigned_t<T>;
    return static_cast<T>(static_cast<U>(a) + static_cast<U>(b));
}

}  // namespace engine
