#pragma once

#include <vector>

#include "core/led_geometry.h"
#include "core/lighting.h"

namespace lighting {

// Every LED takes the keyframe colour at its direction from a centre of
// the layout, and the pattern turns once per duration. The centre is the
// mean of LEDs 31 and 43, or the layout's minimum corner without them.
class SpiralLighting : public Lighting {
public:
    void SetLedPositions(const LedPositions* positions) override;
    void SetLeds(int32_t count, const int32_t* ids) override;
    // One record per placed LED of the set, in layout order.
    void AppendFrame(int32_t timeMs, FrameRecords& out) override;

    // The sense of turning on a layout whose y grows downwards.
    void SetClockwise(bool clockwise) { clockwise_ = clockwise; }

private:
    struct LedPoint {
        int32_t ledId;
        Point point;
        // The direction of point from the centre in turns, 0 to 1; it
        // changes only with the geometry, so frames do not recompute it.
        double turn;
    };

    void RebuildGeometry();

    bool clockwise_ = false;
    // In the coordinates of the points.
    Point center_;
    // LED centres relative to the layout's minimum corner, rounded to whole
    // units; an id appears once, at its first position.
    std::vector<LedPoint> points_;
};

}  // namespace lighting
