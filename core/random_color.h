#pragma once

#include <cstdint>
#include <functional>

#include "LightingBoundary.h"

namespace lighting {

// Hue in degrees (taken modulo 360; -1 means grey), saturation and value
// 0..255 (others are clamped), converted in 16-bit fixed point.
RgbColor HsvToRgb(int32_t hue, int32_t saturation, int32_t value);

// A fully saturated, full-brightness colour whose hue lies 30 to 329
// degrees ahead of the previous one handed out by this library, so that
// two colours in a row always differ clearly. Safe from several threads.
RgbColor GetRandomColor();

// Moves on as count calls of GetRandomColor whose colours are not wanted
// would: the same draws in the same order, one lock for all of them. A
// far jump of an effect that draws for every period it passed pays one
// draw per period and no lock each.
void SkipRandomColors(int32_t count);

// The hue of the colour last handed out; 0 before the first.
int32_t LastRandomHue();

// The non-negative draws behind GetRandomColor: std::rand, never seeded,
// so the walk of hues starts the same way in every run. A replacement is
// called under the same lock as std::rand would be. Returns the previous
// source; tests that install one restore it.
using RandomDraw = std::function<int()>;
RandomDraw ReplaceRandomDraw(RandomDraw draw);

}  // namespace lighting
