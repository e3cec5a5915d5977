#pragma once

#include <cstdint>

namespace lighting {

// The arguments of the wave and ripple creation functions as their setters
// take them.
struct WaveArguments {
    int32_t widthTenths;
    int32_t speedTenths;
    int32_t durationMs;
    int32_t repeatCount;
};

// Negative values become 0. A NaN width or speed gives 0 tenths, and tenths
// or milliseconds beyond the int32 range stop at its limit.
WaveArguments ConvertWaveArguments(double width, double speed, int32_t seconds, int32_t repeatCount);

}  // namespace lighting
