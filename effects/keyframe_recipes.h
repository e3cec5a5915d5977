#pragma once

#include <cstdint>

#include "LightingBoundary.h"
#include "core/color_transition_list.h"

namespace lighting {

enum class KeyframeEffect {
    Breathe,
    SlowBreathe,
    SlowLongBreathe,
    Heartbeat,
    SingleBlink,
    DoubleBlink,
    RapidBlink,
    AlternatingRapidBlink,
    OffBeat,
};

// The keyframes and period of a whole-effect animation.
struct KeyframeRecipe {
    ColorTransitionList transitions;
    int32_t periodMs;
};

// first is the effect's colour; second is read only by the alternating
// blink. Both are already clamped.
KeyframeRecipe BuildKeyframeRecipe(KeyframeEffect effect, const RgbColor& first, const RgbColor& second);

// Eight colours pulsing in sixteen steps; any speed but 1 and 2 is slow.
KeyframeRecipe BuildRainbowPulseRecipe(int32_t speed);

}  // namespace lighting
