#pragma once

#include "effects/wave_lighting.h"

namespace lighting {

// A ring of the keyframes growing from the centroid of the effect's LEDs:
// a wave that measures straight-line distances and mirrors nothing. It
// loops, and its angle of 0 only lets the geometry be built.
class RippleLighting : public WaveLighting {
public:
    RippleLighting();

    // Position 1 - (a - (hi - w)) / w of a distance inside lo to hi.
    std::optional<RgbColor> ComputeBandColor(double a, double hi, double lo, double w,
                                             const ColorTransitionList& keyframes) const override;
    // The distance from origin, truncated toward zero; the direction is
    // not used.
    int32_t ComputeDistance(const Point& origin, const Point& p, const TravelDirection& direction) const override;
};

}  // namespace lighting
