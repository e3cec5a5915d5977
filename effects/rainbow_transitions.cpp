#include "effects/rainbow_transitions.h"

#include <array>

namespace lighting {
namespace {

// 127 in orange and violet, unlike the rainbow pulse's own list.
constexpr std::array<RgbColor, 8> kRainbow = {{
    {255, 0, 0},
    {255, 127, 0},
    {255, 255, 0},
    {0, 255, 0},
    {0, 0, 255},
    {75, 0, 130},
    {127, 0, 255},
    {255, 0, 0},
}};

}  // namespace

ColorTransitionList BuildRainbowTransitions() {
    ColorTransitionList list;
    for (std::size_t i = 0; i < kRainbow.size(); ++i) {
        // i / 7.0 is correctly rounded: each position is the double nearest
        // the fraction.
        list.Add({static_cast<double>(i) / 7.0, Color(kRainbow[i], 255)});
    }
    return list;
}

}  // namespace lighting
