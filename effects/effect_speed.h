#pragma once

#include <cstdint>

namespace lighting {

// What the speed argument of a creation function selects.
enum class EffectSpeed : std::uint8_t { Slow, Medium, Fast };

// 0 slow, 1 medium, 2 fast; any other value is otherValues (medium for
// every effect but the rainbow pulse, which takes it as slow).
constexpr EffectSpeed DecodeEffectSpeed(int32_t speed, EffectSpeed otherValues = EffectSpeed::Medium) {
    switch (speed) {
    case 0: return EffectSpeed::Slow;
    case 1: return EffectSpeed::Medium;
    case 2: return EffectSpeed::Fast;
    default: return otherValues;
    }
}

// One value of an effect's timing for each speed.
template <class T>
struct EffectSpeedTable {
    T slow;
    T medium;
    T fast;

    constexpr const T& operator[](EffectSpeed speed) const {
        switch (speed) {
        case EffectSpeed::Slow: return slow;
        case EffectSpeed::Fast: return fast;
        case EffectSpeed::Medium: break;
        }
        return medium;
    }
};

// The timing multiplier of the effects that scale by one (visor, rain).
inline constexpr EffectSpeedTable<double> kEffectSpeedMultipliers{0.5, 1.0, 1.5};

}  // namespace lighting
