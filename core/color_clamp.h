#pragma once

#include <algorithm>

#include "LightingBoundary.h"

namespace lighting {

// In place, r then g then b, into 0..255.
inline void ClampRgbColor(RgbColor& color) {
    color.r = std::clamp(color.r, 0, 255);
    color.g = std::clamp(color.g, 0, 255);
    color.b = std::clamp(color.b, 0, 255);
}

}  // namespace lighting
