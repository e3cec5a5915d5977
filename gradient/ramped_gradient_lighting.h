#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/lighting.h"

namespace lighting {

// One point of a gradient's timeline: at timeMs from the start the colour
// reaches color, along a segment eased by power.
struct GradientRamp {
    int32_t timeMs;
    RgbColor color;
    double power;
};

// Every LED shows one colour that moves along a timeline of ramps, starting
// from a start colour at 0 ms and repeating every GetDuration() ms, the end
// of the last ramp. Uses neither keyframes nor alpha.
class RampedGradientLighting : public Lighting {
public:
    // The colour at 0 ms; added once, before any ramp.
    void AddStartColor(const RgbColor& color);
    // Extends the timeline by durationMs. Adds nothing for durationMs <= 0
    // or when the timeline would end after INT32_MAX ms, so that every
    // time and the duration stay int32.
    void AddRamp(int32_t durationMs, const RgbColor& color, double power);
    // Empty for a negative time and until the first ramp.
    void AppendFrame(int32_t timeMs, FrameRecords& out) override;

    // The colour of the timeline at t, 0 <= t < the last ramp's time; black
    // with fewer than two ramps. An eased value that is NaN leaves the
    // channel at the segment's start; an infinite or huge one takes the
    // nearest end of 0..255.
    static RgbColor ComputeGradientColor(std::span<const GradientRamp> ramps, int32_t t);
    // The upper bound is tested first.
    static constexpr int32_t Clamp(const int32_t& value, const int32_t& low, const int32_t& high) {
        if (value >= high) {
            return high;
        }
        return value < low ? low : value;
    }

private:
    std::vector<GradientRamp> ramps_;
};

}  // namespace lighting
