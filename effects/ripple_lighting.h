#pragma once

#include "effects/wave_lighting.h"

namespace lighting {

// A ring of the keyframes growing from the centroid of the effect's LEDs:
// a wave that measures straight-line distances and mirrors nothing. It
// loops, and its angle of 0 only lets the geometry be built.
class RippleLighting : public WaveLighting {
public:
    RippleLighting();

    // Position 1 - (distance - (bandEnd - bandWidth)) / bandWidth of a
    // distance inside bandStart to bandEnd; the ring is never mirrored.
    std::optional<RgbColor> ComputeBandColor(double distance, double bandEnd, double bandStart, double bandWidth,
                                             const ColorTransitionList& keyframes) const override;
    // The distance from origin, truncated toward zero; the direction is
    // not used.
    int32_t ComputeDistance(const Point& origin, const Point& p, const TravelDirection& direction) const override;
};

}  // namespace lighting
