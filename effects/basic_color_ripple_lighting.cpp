#include "effects/basic_color_ripple_lighting.h"

#include <algorithm>
#include <array>
#include <span>
#include <type_traits>
#include <utility>

#include "core/random_color.h"
#include "core/wrapping_arithmetic.h"

namespace lighting {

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
    WaveUpdate update = PrepareWaves(timeMs);
    // Newest first: a later, older wave wins where it is lit itself.
    const std::size_t waves = update.enteringCount > 0 ? kRippleWaveCount : waveCount_;
    std::array<WaveLighting::BandFrame, kRippleWaveCount> bands;
    std::size_t count = 0;
    for (std::size_t k = 0; k < waves; ++k) {
        const RippleWave& wave = WaveOfFrame(update, k);
        if (inner_->PrepareBand(WrappingAdd(wave.offsetMs, update.stepMs), wave.transitions, bands[count])) {
            ++count;
        }
    }
    inner_->PaintLastLit(std::span(bands.data(), count), out.Records().subspan(first));
    CommitWaves(update, timeMs);
}

BasicColorRippleLighting::WaveUpdate BasicColorRippleLighting::PrepareWaves(int32_t timeMs) const {
    WaveUpdate update;
    update.useFirstColor = useFirstColor_;
    const int32_t duration = inner_->GetDuration();
    if (duration <= 0) {
        // No spacing to keep the waves apart; no creation function sets it.
        return update;
    }
    if (waveCount_ == 0) {
        int32_t offset = 0;
        for (RippleWave& wave : update.entering) {
            wave = RippleWave{offset, CreateWaveTransitions(update.useFirstColor)};
            offset = WrappingAdd(offset, duration);
        }
        update.enteringCount = kRippleWaveCount;
    } else if (const int32_t front = waves_.front().offsetMs; front > duration) {
        // Roll-over on the previous frame's offsets, before the advance.
        // After a long jump every new wave still takes its colour in turn
        // (and draws its random colour), but only the newest three are
        // built, the oldest of them first.
        const int32_t newWaves = (front - 1) / duration;
        const int32_t skipped = std::max(newWaves - static_cast<int32_t>(kRippleWaveCount), 0);
        SkipWaveColors(skipped, update.useFirstColor);
        update.enteringCount = static_cast<std::size_t>(newWaves - skipped);
        for (int32_t k = skipped + 1; k <= newWaves; ++k) {
            update.entering[static_cast<std::size_t>(newWaves - k)] =
                RippleWave{front - k * duration, CreateWaveTransitions(update.useFirstColor)};
        }
    }
    update.stepMs = WrappingSubtract(timeMs, previousTimeMs_);
    return update;
}

const RippleWave& BasicColorRippleLighting::WaveOfFrame(const WaveUpdate& update, std::size_t k) const {
    return k < update.enteringCount ? update.entering[k] : waves_[k - update.enteringCount];
}

void BasicColorRippleLighting::CommitWaves(WaveUpdate& update, int32_t timeMs) noexcept {
    static_assert(std::is_nothrow_move_assignable_v<RippleWave>);
    // The entering waves push the oldest ones out at the back.
    if (const std::size_t entering = update.enteringCount; entering > 0) {
        for (std::size_t k = kRippleWaveCount; k-- > entering;) {
            waves_[k] = std::move(waves_[k - entering]);
        }
        for (std::size_t k = 0; k < entering; ++k) {
            waves_[k] = std::move(update.entering[k]);
        }
        waveCount_ = kRippleWaveCount;
    }
    for (std::size_t k = 0; k < waveCount_; ++k) {
        waves_[k].offsetMs = WrappingAdd(waves_[k].offsetMs, update.stepMs);
    }
    useFirstColor_ = update.useFirstColor;
    previousTimeMs_ = timeMs;
}

RgbColor BasicColorRippleLighting::NextWaveColor(bool& useFirstColor) const {
    // The toggle comes first: with fixed colours the first wave takes the
    // second colour.
    useFirstColor = !useFirstColor;
    if (colors_.flag == 0) {
        return GetRandomColor();
    }
    return useFirstColor ? colors_.first : colors_.second;
}

void BasicColorRippleLighting::SkipWaveColors(int32_t count, bool& useFirstColor) const {
    if (count % 2 != 0) {
        useFirstColor = !useFirstColor;
    }
    if (colors_.flag == 0) {
        SkipRandomColors(count);
    }
}

ColorTransitionList BasicColorRippleLighting::CreateWaveTransitions(bool& useFirstColor) const {
    return RecolorTransitions(NextWaveColor(useFirstColor));
}

ColorTransitionList BasicColorRippleLighting::RecolorTransitions(const RgbColor& color) const {
    return RecolorKeyframes(Transitions(), [&](std::size_t) { return color; });
}

}  // namespace lighting
