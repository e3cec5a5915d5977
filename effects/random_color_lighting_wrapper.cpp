#include "effects/random_color_lighting_wrapper.h"

#include <utility>

#include "core/random_color.h"

namespace lighting {

std::shared_ptr<Color> MakeSharedColor(const RgbColor& rgb) { return std::make_shared<Color>(rgb, 255); }

RandomColorLightingWrapper::RandomColorLightingWrapper(std::unique_ptr<Lighting> inner)
    : inner_(std::move(inner)) {}

void RandomColorLightingWrapper::SetLedPositions(const LedPositions* positions) {
    inner_->SetLedPositions(positions);
}

void RandomColorLightingWrapper::SetLeds(int32_t count, const int32_t* ids) { inner_->SetLeds(count, ids); }

void RandomColorLightingWrapper::SetColors(const std::shared_ptr<Color>& a, const std::shared_ptr<Color>& b) {
    colorA_ = a;
    colorB_ = b;
}

bool RandomColorLightingWrapper::IsPeriodElapsed(int32_t timeMs) const {
    if (periodStartMs_ == -1) {
        return true;
    }
    // Times are never negative here; the wide difference keeps it defined
    // even if one were.
    return static_cast<int64_t>(timeMs) - periodStartMs_ >= periodMs_;
}

void RandomColorLightingWrapper::UpdateColors(int32_t timeMs) {
    const int32_t period = periodMs_;
    if (period <= 0 || !IsPeriodElapsed(timeMs)) {
        return;
    }
    lastA_ = GetRandomColor();
    lastB_ = GetRandomColor();
    if (colorA_) {
        colorA_->SetRgb(lastA_);
    }
    if (colorB_) {
        colorB_->SetRgb(lastB_);
    }
    periodStartMs_ = period * (timeMs / period);
}

std::vector<LedColor> RandomColorLightingWrapper::GetFrame(int32_t timeMs) {
    UpdateColors(timeMs);
    if (recolor_) {
        recolor_(inner_, colorA_, colorB_);
    }
    return inner_->GetFrame(timeMs);
}

}  // namespace lighting
