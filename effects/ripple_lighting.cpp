#include "effects/ripple_lighting.h"

#include <cmath>

#include "core/saturating_cast.h"

namespace lighting {

RippleLighting::RippleLighting() {
    // Every rebuild takes the centroid of the LEDs as the origin.
    Configure({.angle = 0, .centered = true, .looping = true});
}

std::optional<RgbColor> RippleLighting::ComputeBandColor(double distance, double bandEnd, double bandStart,
                                                         double bandWidth, const ColorTransitionList& keyframes) const {
    if (!(bandStart <= distance && distance <= bandEnd)) {
        return std::nullopt;
    }
    return PaintBand(1.0 - (distance - (bandEnd - bandWidth)) / bandWidth, keyframes);
}

int32_t RippleLighting::ComputeDistance(const Point& origin, const Point& p, const TravelDirection&) const {
    const double dy = p.y - origin.y;
    const double dx = p.x - origin.x;
    // The y term first: the sum's last bit can decide the truncation.
    return SaturatingCast<int32_t>(std::sqrt(dy * dy + dx * dx));
}

}  // namespace lighting
