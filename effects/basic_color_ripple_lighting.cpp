#include "effects/basic_color_ripple_lighting.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>

#include "core/random_color.h"
#include "core/wrapping_arithmetic.h"

namespace lighting {
namespace {

constexpr std::size_t kWaveCount = 3;

}  // namespace

void BasicColorRippleLighting::SetInner(std::unique_ptr<WaveLighting> inner) {
    // Brought up to date before it is installed, so that a failure leaves
    // the effect as it was.
    if (inner) {
        HandLedsTo(*inner);
    }
    inner_ = std::move(inner);
}

void BasicColorRippleLighting::SetLedPositions(const LedPositions* positions) {
    Lighting::SetLedPositions(positions);
    if (inner_) {
        inner_->SetLedPositions(positions);
    }
}

void BasicColorRippleLighting::SetLeds(int32_t count, const int32_t* ids) {
    Lighting::SetLeds(count, ids);
    if (inner_) {
        inner_->SetLeds(count, ids);
    }
}

void BasicColorRippleLighting::AppendFrame(int32_t timeMs, FrameRecords& out) {
    const std::size_t first = out.Size();
    FillFrame(Leds(), RgbColor{0, 0, 0}, out);
    if (!inner_) {
        return;
    }
    UpdateWaves(timeMs);
    // Newest first: a later, older wave wins where it is lit itself.
    std::array<WaveLighting::BandFrame, kWaveCount> bands;
    std::size_t count = 0;
    for (const RippleWave& wave : waves_) {
        if (inner_->PrepareBand(wave.offsetMs, wave.transitions, bands[count])) {
            ++count;
        }
    }
    inner_->PaintLastLit(std::span(bands.data(), count), out.Records().subspan(first));
}

void BasicColorRippleLighting::UpdateWaves(int32_t timeMs) {
    const int32_t duration = inner_->GetDuration();
    if (duration <= 0) {
        // No spacing to keep the waves apart; no creation function sets it.
        previousTimeMs_ = timeMs;
        return;
    }
    if (waves_.empty()) {
        int32_t offset = 0;
        for (std::size_t k = 0; k < kWaveCount; ++k) {
            waves_.push_back(RippleWave{offset, CreateWaveTransitions()});
            offset = WrappingAdd(offset, duration);
        }
    }
    // Roll-over on the previous frame's offsets, before the advance. After
    // a long jump every new wave still takes its colour in turn (and draws
    // its random colour), but only the newest three are built.
    const int32_t front = waves_.front().offsetMs;
    if (front > duration) {
        const int32_t newWaves = (front - 1) / duration;
        const int32_t skipped = std::max(newWaves - static_cast<int32_t>(kWaveCount), 0);
        SkipWaveColors(skipped);
        for (int32_t k = skipped + 1; k <= newWaves; ++k) {
            waves_.pop_back();
            waves_.push_front(RippleWave{front - k * duration, CreateWaveTransitions()});
        }
    }
    const int32_t step = WrappingSubtract(timeMs, previousTimeMs_);
    for (RippleWave& wave : waves_) {
        wave.offsetMs = WrappingAdd(wave.offsetMs, step);
    }
    previousTimeMs_ = timeMs;
}

RgbColor BasicColorRippleLighting::NextWaveColor() {
    // The toggle comes first: with fixed colours the first wave takes the
    // second colour.
    useFirstColor_ = !useFirstColor_;
    if (colors_.flag == 0) {
        return GetRandomColor();
    }
    return useFirstColor_ ? colors_.first : colors_.second;
}

void BasicColorRippleLighting::SkipWaveColors(int32_t count) {
    if (count % 2 != 0) {
        useFirstColor_ = !useFirstColor_;
    }
    if (colors_.flag == 0) {
        SkipRandomColors(count);
    }
}

ColorTransitionList BasicColorRippleLighting::CreateWaveTransitions() { return RecolorTransitions(NextWaveColor()); }

ColorTransitionList BasicColorRippleLighting::RecolorTransitions(const RgbColor& color) const {
    return RecolorKeyframes(Transitions(), [&](std::size_t) { return color; });
}

}  // namespace lighting
