#pragma once

#include "core/color_transition_list.h"

namespace lighting {

// Red, orange, yellow, green, blue, indigo, violet and red again, evenly
// spaced from 0 to 1: the keyframes of the rainbow wave and the spiral.
ColorTransitionList BuildRainbowTransitions();

}  // namespace lighting
