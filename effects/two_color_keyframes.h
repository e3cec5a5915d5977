#pragma once

#include <cstdint>
#include <span>

#include "LightingBoundary.h"
#include "core/color_transition_list.h"

namespace lighting {

// A keyframe of a recipe made from the host's two colours: the first or
// the second colour at an alpha.
struct TwoColorKeyframe {
    double position;
    bool second;
    int32_t alpha;
};

// The keyframes added in table order, each Color(first or second, alpha).
ColorTransitionList BuildTwoColorKeyframes(std::span<const TwoColorKeyframe> keyframes, const RgbColor& first,
                                           const RgbColor& second);

}  // namespace lighting
