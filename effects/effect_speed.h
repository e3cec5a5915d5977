#pragma once

#include <cstdint>

namespace lighting {

// The timing multiplier of an EffectSpeed for the effects that scale by
// one: 0.5 for 0 (slow), 1.5 for 2 (fast), 1.0 for 1 and any other value.
constexpr double EffectSpeedMultiplier(int32_t speed) {
    switch (speed) {
        case 0: return 0.5;
        case 2: return 1.5;
        default: return 1.0;
    }
}

}  // namespace lighting
