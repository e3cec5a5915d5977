/*
 * Turns a recipe table into a transition list, each keyframe coloured from the host's first or
 * second colour at the table's alpha.
 */
#include "effects/two_color_keyframes.h"

namespace lighting {

ColorTransitionList BuildTwoColorKeyframes(std::span<const TwoColorKeyframe> keyframes, const RgbColor& first,
                                           const RgbColor& second) {
    ColorTransitionList list;
    for (const TwoColorKeyframe& k : keyframes) {
        list.Add(ColorTransition(k.position, Color(k.second ? second : first, k.alpha)));
    }
    return list;
}

}  // namespace lighting
