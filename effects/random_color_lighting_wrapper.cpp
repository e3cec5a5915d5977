/*
 * Forwards the layout to an owned inner effect and, before each inner frame, redraws the shared
 * colour pair when a period boundary has passed, then has the recolour callback rewrite the inner
 * keyframes if the pair's channels changed. Each frame first records the timing and shared
 * channels in frameStart_, so UndoLastFrame, run on failure or by a caller such as
 * AppendWrapperFrames, can put them back and force a fresh recolour.
 */
#include "effects/random_color_lighting_wrapper.h"

#include <utility>

#include "core/random_color.h"

namespace lighting {

std::shared_ptr<Color> MakeSharedColor(const RgbColor& rgb) { return std::make_shared<Color>(rgb, 255); }

RandomColorLightingWrapper::RandomColorLightingWrapper(std::unique_ptr<Lighting> inner) : inner_(std::move(inner)) {}

void RandomColorLightingWrapper::SetLedPositions(const LedPositions* positions) { inner_->SetLedPositions(positions); }

void RandomColorLightingWrapper::SetLeds(int32_t count, const int32_t* ids) { inner_->SetLeds(count, ids); }

void RandomColorLightingWrapper::SetColors(const std::shared_ptr<Color>& a, const std::shared_ptr<Color>& b) {
    colorA_ = a;
    colorB_ = b;
    // A new pair must reach the keyframes even when its channels equal those last written, so the
    // next frame recolours.
    recolored_ = false;
}

void RandomColorLightingWrapper::SetRecolorCallback(const RecolorCallback& callback) {
    recolor_ = callback;
    recolored_ = false;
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
    // With no period the pair is never drawn, and lastA_ and lastB_ stay black.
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
    // Aligns the start down to a multiple of the period: with a period of 1000, a frame at 2350
    // stores 2000, so the next draw comes at 3000 whatever time the first frame had.
    periodStartMs_ = period * (timeMs / period);
}

void RandomColorLightingWrapper::RecolorIfChanged() {
    if (!recolor_) {
        return;
    }
    const RgbColor a = colorA_ ? colorA_->GetRgb() : RgbColor{0, 0, 0};
    const RgbColor b = colorB_ ? colorB_->GetRgb() : RgbColor{0, 0, 0};
    // The same channels would write the same keyframes again: the frames
    // between period starts rebuild no list.
    if (recolored_ && a == recoloredA_ && b == recoloredB_) {
        return;
    }
    // Cleared before the call so that a callback that throws leaves the next frame to write again.
    recolored_ = false;
    recolor_(inner_, colorA_, colorB_);
    recoloredA_ = a;
    recoloredB_ = b;
    recolored_ = true;
}

void RandomColorLightingWrapper::AppendFrame(int32_t timeMs, FrameRecords& out) {
    // Captured before anything changes, so a failure at any later step restores exactly this
    // state.
    frameStart_ = FrameStart{lastA_, lastB_, periodStartMs_, colorA_ ? colorA_->GetRgb() : RgbColor{0, 0, 0},
                             colorB_ ? colorB_->GetRgb() : RgbColor{0, 0, 0}};
    try {
        UpdateColors(timeMs);
        RecolorIfChanged();
        inner_->AppendFrame(timeMs, out);
    } catch (...) {
        // Restores the captured state, then lets the caller see the original failure.
        UndoLastFrame();
        throw;
    }
}

void RandomColorLightingWrapper::UndoLastFrame() noexcept {
    lastA_ = frameStart_.lastA;
    lastB_ = frameStart_.lastB;
    periodStartMs_ = frameStart_.periodStartMs;
    if (colorA_) {
        colorA_->SetRgb(frameStart_.sharedA);
    }
    if (colorB_) {
        colorB_->SetRgb(frameStart_.sharedB);
    }
    // The inner keyframes may still hold the drawn colours; forgetting makes the next frame write
    // the restored ones.
    recolored_ = false;
}

}  // namespace lighting
