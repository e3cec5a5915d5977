#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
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
    struct PlacedSpiralLed {
        int32_t ledId;
        Point point;
        // The direction of point from the centre in turns, 0 to 1; it
        // changes only with the geometry, so frames do not recompute it.
        double turn;
    };

    // An LED's turn, its position in points_ and its id, so that the walk
    // reads nothing else of the point.
    struct TurnOrder {
        double turn;
        uint32_t point;
        int32_t ledId;
    };

    void RebuildGeometry();
    // Colours records[i] for the LEDs at order[first..last) of byTurn_,
    // walked by step, whose positions come out mostly ascending.
    void ColorInOrder(std::ptrdiff_t first, std::ptrdiff_t last, std::ptrdiff_t step, double phase,
                      std::span<LedColor> records) const;
    double PositionAt(double turn, double phase) const;

    bool clockwise_ = false;
    // In the coordinates of the points.
    Point center_;
    // LED centres relative to the layout's minimum corner, rounded to whole
    // units; an id appears once, at its first position.
    std::vector<PlacedSpiralLed> points_;
    // Every point of finite turn, by ascending turn: with the phase added
    // the positions of a frame are this order turned round, so one walk
    // finds every LED's keyframes without a search each.
    std::vector<TurnOrder> byTurn_;
    // The points whose turn is NaN, looked up one by one.
    std::vector<uint32_t> unordered_;
};

}  // namespace lighting
