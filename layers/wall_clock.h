#pragma once

#include <cstdint>

#include "core/wrapping_arithmetic.h"

namespace lighting::layers {

// 100 ns units; the unit of a play's start and of its elapsed time.
inline constexpr int64_t kClockUnitsPerMs = 10000;

// The system time in 100 ns units. A wall clock, so that a play whose
// start lies ahead of it after the clock was set back sees a negative time.
int64_t WallClockNow();

// The elapsed milliseconds from start to now, truncated toward zero, as the
// low 32 bits of the 64-bit count read as signed: the time an effect library
// reads, so that a play ends once it reaches 2^31 ms. The difference wraps
// instead of overflowing for any two readings.
constexpr int32_t ElapsedTimeMs(int64_t now, int64_t start) {
    const int64_t units = WrappingSubtract(now, start);
    return static_cast<int32_t>(units / kClockUnitsPerMs);
}

}  // namespace lighting::layers
