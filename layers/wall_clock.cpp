/*
 * Reads the system clock as whole 100 ns units since its epoch; duration_cast truncates any finer
 * remainder.
 */
#include "layers/wall_clock.h"

#include <chrono>
#include <ratio>

namespace lighting::layers {

int64_t WallClockNow() {
    using ClockUnits = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
    return std::chrono::duration_cast<ClockUnits>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace lighting::layers
