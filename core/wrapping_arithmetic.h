#pragma once

#include <concepts>
#include <cstdint>
#include <type_traits>

// Header only: the layer player, which links no core code, uses it too.
namespace lighting {

// Where a sum or difference of times wraps, it wraps by definition: the
// operands are combined in their unsigned type and converted back (modulo
// 2^N since C++20), never through signed overflow. No narrower type, whose
// unsigned values would be promoted to int.
template <class T>
concept WrappingInteger = std::signed_integral<T> && sizeof(T) >= sizeof(int);

template <WrappingInteger T>
constexpr T WrappingAdd(T a, T b) {
    using Unsigned = std::make_unsigned_t<T>;
    return static_cast<T>(static_cast<Unsigned>(a) + static_cast<Unsigned>(b));
}

template <WrappingInteger T>
constexpr T WrappingSubtract(T a, T b) {
    using Unsigned = std::make_unsigned_t<T>;
    return static_cast<T>(static_cast<Unsigned>(a) - static_cast<Unsigned>(b));
}

}  // namespace lighting
