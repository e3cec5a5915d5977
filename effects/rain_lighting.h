#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "LightingBoundary.h"
#include "core/lighting.h"
#include "effects/effect_speed.h"
#include "effects/random_color_lighting_wrapper.h"

namespace lighting {

// A drop falls down every column of the device's LED grid: a looping wave
// at 270 degrees inside a random-colour wrapper, of the drop type its
// column is given. The columns come from the whole grid, so a column's
// drop type never depends on which LEDs the effect covers; each drop
// lights the effect's LEDs of its column.
class RainLighting : public Lighting {
public:
    // Both rebuild the drops once the effect has LEDs and positions.
    void SetLedPositions(const LedPositions* positions) override;
    void SetLeds(int32_t count, const int32_t* ids) override;
    // Every drop's frame in column order, one after the other.
    void AppendFrame(int32_t timeMs, FrameRecords& out) override;

    // speed is an EffectSpeed; colors.flag 0 gives every fall of every
    // drop its own random pair.
    void SetParameters(int32_t speed, const TwoColorParameters& colors);

private:
    void RebuildDrops();

    EffectSpeed speed_ = EffectSpeed::Slow;
    TwoColorParameters colors_{};
    // One per grid column, in ascending column order.
    std::vector<std::unique_ptr<RandomColorLightingWrapper>> drops_;
};

}  // namespace lighting
