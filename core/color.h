#pragma once

#include <cstdint>

#include "LightingBoundary.h"

namespace lighting {

// The internal colour: an RgbColor with an alpha and a flag that tells a
// colour made from channels from the unset colour a lookup gives where no
// keyframe applies.
class Color {
public:
    // The unset colour: not set, opaque, black.
    constexpr Color() = default;
    constexpr Color(int32_t r, int32_t g, int32_t b, int32_t alpha) : isSet_(true), alpha_(alpha), rgb_{r, g, b} {}
    constexpr Color(const RgbColor& rgb, int32_t alpha) : isSet_(true), alpha_(alpha), rgb_(rgb) {}

    constexpr bool IsSet() const { return isSet_; }
    constexpr int32_t GetAlpha() const { return alpha_; }
    constexpr RgbColor GetRgb() const { return rgb_; }
    // Keeps alpha and the set flag: an unset colour stays unset.
    constexpr void SetRgb(const RgbColor& rgb) { rgb_ = rgb; }

    // Each channel times alpha / 255, truncated toward zero. The product is
    // taken in 64 bits so that no channel value can overflow it; for
    // channels and alpha in 0..255 it equals the 32-bit product.
    constexpr RgbColor GetPremultipliedRgb() const {
        return RgbColor{Premultiply(rgb_.r), Premultiply(rgb_.g), Premultiply(rgb_.b)};
    }

private:
    constexpr int32_t Premultiply(int32_t channel) const {
        return static_cast<int32_t>(static_cast<int64_t>(channel) * alpha_ / 255);
    }

    bool isSet_ = false;
    int32_t alpha_ = 255;
    RgbColor rgb_{0, 0, 0};
};

constexpr bool operator==(const RgbColor& a, const RgbColor& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

}  // namespace lighting
