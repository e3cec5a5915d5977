#pragma once

#include <cmath>
#include <concepts>
#include <limits>

namespace lighting {

// Converts a double to an integer type, truncating toward zero like a
// plain conversion, but defined for every input: NaN gives 0 and values
// beyond the type's range give its nearest limit.
template <std::integral To>
constexpr To SaturatingCast(double value) {
    if (value != value) {  // NaN
        return 0;
    }
    if (value <= static_cast<double>(std::numeric_limits<To>::min())) {
        return std::numeric_limits<To>::min();
    }
    // max() may round up when converted to double; compare against the
    // first double beyond the range instead.
    constexpr double limit = static_cast<double>(std::numeric_limits<To>::max() / 2 + 1) * 2.0;
    if (value >= limit) {
        return std::numeric_limits<To>::max();
    }
    return static_cast<To>(value);
}

}  // namespace lighting
