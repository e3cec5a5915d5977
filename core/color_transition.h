#pragma once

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

constexpr double BlendChannel(double wPrev, double wNext, int32_t a, int32_t b) {
    return static_cast<double>(a) * wPrev + static_cast<double>(b) * wNext;
}

}  // namespace lighting
