#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <vector>

#include "LightingBoundary.h"
#include "core/color.h"
#include "core/color_transition_list.h"
#include "core/lighting.h"
#include "effects/wave_lighting.h"

namespace lighting {

// One kind of rain drop: its band width in LED units, the time of one fall
// in seconds and its speed in LED units per second, all at medium speed.
struct RainDropType {
    int32_t width;
    double fallSeconds;
    double speed;
};

inline constexpr std::array<RainDropType, 7> kRainDropTypes = {{
    {8, 2.1, 10.0},
    {4, 1.6, 8.0},
    {3, 0.9, 10.0},
    {3, 1.3, 9.6},
    {6, 1.9, 7.0},
    {4, 1.5, 12.0},
    {4, 1.5, 8.0},
}};

// Which keyframes a drop's recolouring gives the first colour.
enum class RainRecolor { FirstKeyframe, FirstTwoKeyframes };

struct RainDropAssignment {
    int32_t type;
    RainRecolor recolor;
};

// The ids of each column of the LED grid but the excluded LEDs, in column
// order, without empty columns.
std::vector<std::set<int32_t>> CollectRainColumns();

// The drop type of each column, in column order: types 0 to 5 in turn,
// starting again at 0 at the columns that hold LED 1 or LED 94, and type 6
// for the column that holds LED 14 (which still counts in the turn).
std::vector<RainDropAssignment> AssignRainDrops(std::span<const std::set<int32_t>> columns);

// The gradient of each drop type, from its front (position 0) back, in the
// host's two colours.
std::array<ColorTransitionList, 7> BuildRainDropGradients(const RgbColor& first, const RgbColor& second);

// A looping drop falling from the top of its LEDs, with the type's width,
// fall time and speed scaled by the EffectSpeed multiplier.
std::unique_ptr<WaveLighting> CreateDropWave(const RainDropType& type, double multiplier,
                                             const ColorTransitionList& gradient);

// The recolour callbacks of the drops: the first one or two keyframes
// take colour A, the others colour B.
void RecolorFirstKeyframe(const std::shared_ptr<Lighting>& inner, const std::shared_ptr<Color>& colorA,
                          const std::shared_ptr<Color>& colorB);
void RecolorFirstTwoKeyframes(const std::shared_ptr<Lighting>& inner, const std::shared_ptr<Color>& colorA,
                              const std::shared_ptr<Color>& colorB);

}  // namespace lighting
