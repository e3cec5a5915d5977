#pragma once

#include <array>
#include <cstdint>

#include "LightingBoundary.h"

namespace lighting::test_support {

// A colour's three channels, red, green, blue: compares and prints as one
// value.
using Rgb = std::array<int32_t, 3>;

constexpr Rgb Channels(const RgbColor& c) { return {c.r, c.g, c.b}; }
constexpr Rgb Channels(const LedColor& c) { return {c.r, c.g, c.b}; }

}  // namespace lighting::test_support
