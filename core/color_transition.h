#pragma once

#include <cstdint>

#include "core/color.h"

namespace lighting {

// One keyframe: a colour at a position from 0 to 1.
struct ColorTransition {
    constexpr ColorTransition(double position, const Color& color) : color(color), position(position) {}
    constexpr ColorTransition(const Color& color, double position) : color(color), position(position) {}

    // False for NaN as well.
    constexpr bool IsInRange() const { return 0.0 <= position && position <= 1.0; }

    Color color;
    double position;
};

// The one ordering of keyframes, used for sorting and for the lookup.
constexpr bool IsTransitionBefore(const ColorTransition& a, const ColorTransition& b) {
    return a.position < b.position;
}

constexpr bool IsTransitionOutOfRange(const ColorTransition& t) { return !t.IsInRange(); }

// std::llround without the library call, which the wave, ripple and spiral
// pay four times per LED: halves away from zero. The truncation and the
// difference are exact for |v| < 2^52, so the result is llround's for any
// blend of two int32 channels.
constexpr int64_t RoundHalfAwayFromZero(double v) {
    const auto whole = static_cast<int64_t>(v);
    const double fraction = v - static_cast<double>(whole);
    // Without branches: the fractions of a frame's blends are as good as
    // random, and branches on them are mispredicted about once per LED.
    return whole + (fraction >= 0.5 ? 1 : 0) - (fraction <= -0.5 ? 1 : 0);
}

constexpr double BlendChannel(double wPrev, double wNext, int32_t a, int32_t b) {
    return static_cast<double>(a) * wPrev + static_cast<double>(b) * wNext;
}

}  // namespace lighting
