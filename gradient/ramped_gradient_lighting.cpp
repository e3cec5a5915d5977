#include "gradient/ramped_gradient_lighting.h"

#include <cmath>
#include <limits>

#include "core/saturating_cast.h"

namespace lighting {
namespace {

// prev + round-half-away(difference × f), clamped to 0..255. The sum is
// taken in double, where it is exact for every finite in-range value, and
// converted once; that one conversion also gives NaN (0 × infinity for an
// unchanged channel, a NaN power) and infinities a defined result.
int32_t EaseChannel(int32_t prev, int32_t next, double f) {
    const double difference = static_cast<double>(static_cast<int64_t>(next) - prev);
    const double value = static_cast<double>(prev) + std::round(difference * f);
    if (std::isnan(value)) {
        return RampedGradientLighting::Clamp(prev, 0, 255);
    }
    return RampedGradientLighting::Clamp(SaturatingCast<int32_t>(value), 0, 255);
}

}  // namespace

void RampedGradientLighting::AddStartColor(const RgbColor& color) { ramps_.push_back({0, color, 0.0}); }

void RampedGradientLighting::AddRamp(int32_t durationMs, const RgbColor& color, double power) {
    if (durationMs <= 0) {
        return;
    }
    const int64_t end = static_cast<int64_t>(GetDuration()) + durationMs;
    if (end > std::numeric_limits<int32_t>::max()) {
        return;
    }
    ramps_.push_back({static_cast<int32_t>(end), color, power});
    SetDuration(static_cast<int32_t>(end));
}

void RampedGradientLighting::AppendFrame(int32_t timeMs, FrameRecords& out) {
    const int32_t duration = GetDuration();
    if (timeMs < 0 || ramps_.size() < 2 || duration <= 0) {
        return;
    }
    FillFrame(Leds(), ComputeGradientColor(ramps_, timeMs % duration), out);
}

RgbColor RampedGradientLighting::ComputeGradientColor(std::span<const GradientRamp> ramps, int32_t t) {
    if (ramps.size() < 2) {
        return RgbColor{0, 0, 0};
    }
    std::size_t i = 1;
    while (i < ramps.size() && ramps[i].timeMs <= t) {
        ++i;
    }
    // Past the last ramp (t out of range) the last segment extends.
    if (i == ramps.size()) {
        i = ramps.size() - 1;
    }
    const GradientRamp& prev = ramps[i - 1];
    const GradientRamp& next = ramps[i];
    // Integer differences, then one double division.
    double f = static_cast<double>(static_cast<int64_t>(t) - prev.timeMs) /
               static_cast<double>(static_cast<int64_t>(next.timeMs) - prev.timeMs);
    // Exactly 1.0 is linear; anything else, NaN included, goes through pow.
    if (!(next.power == 1.0)) {
        f = std::pow(f, next.power);
    }
    return RgbColor{EaseChannel(prev.color.r, next.color.r, f), EaseChannel(prev.color.g, next.color.g, f),
                    EaseChannel(prev.color.b, next.color.b, f)};
}

}  // namespace lighting
