#include "effects/basic_color_shift_lighting.h"

#include <utility>

#include "core/random_color.h"
#include "core/wrapping_arithmetic.h"

namespace lighting {

void BasicColorShiftLighting::SetLedPositions(const LedPositions* positions) {
    Lighting::SetLedPositions(positions);
    if (inner_) {
        inner_->SetLedPositions(positions);
    }
}

void BasicColorShiftLighting::SetLeds(int32_t count, const int32_t* ids) {
    Lighting::SetLeds(count, ids);
    if (inner_) {
        inner_->SetLeds(count, ids);
    }
}

void BasicColorShiftLighting::SetDuration(int32_t ms) {
    Lighting::SetDuration(ms);
    if (inner_) {
        inner_->SetDuration(ms);
    }
}

void BasicColorShiftLighting::SetInner(std::unique_ptr<Lighting> inner) {
    // Brought up to date before it is installed, so that a failure leaves
    // the effect as it was.
    if (inner) {
        HandLedsTo(*inner);
        inner->SetDuration(GetDuration());
    }
    inner_ = std::move(inner);
}

void BasicColorShiftLighting::AppendFrame(int32_t timeMs, FrameRecords& out) {
    if (!inner_) {
        return;
    }
    // Room first for the inner's records, one per LED: once the cycle has
    // moved on, nothing may fail.
    out.Reserve(out.Size() + Leds().size());
    AdvanceCycle(timeMs);
    inner_->AppendFrame(state_.positionMs, out);
}

void BasicColorShiftLighting::AdvanceCycle(int32_t timeMs) {
    int32_t position = WrappingAdd(WrappingSubtract(state_.positionMs, state_.previousTimeMs), timeMs);
    if (position < 0) {
        position = 0;
    }
    const int32_t duration = inner_->GetDuration();
    if (duration <= 0) {
        // No pass to move through; no creation function sets such a duration.
        position = 0;
    } else if (position >= duration) {
        // However many passes were jumped, only one boundary is taken.
        position %= duration;
        // The keyframes change only here, so only here are they copied.
        ColorTransitionList next = inner_->GetTransitions();
        if (randomColors_) {
            next = RecolorFirstHalf(next, GetRandomColor());
        }
        inner_->SetTransitions(MirrorPositions(next));
    }
    // Stored only now, so that a failure above leaves the cycle unmoved.
    state_.positionMs = position;
    state_.previousTimeMs = timeMs;
}

ColorTransitionList RecolorFirstHalf(const ColorTransitionList& list, const RgbColor& c) {
    const std::vector<ColorTransition>& keyframes = list.GetTransitions();
    const std::size_t half = keyframes.size() / 2;
    return RecolorKeyframes(list, [&](std::size_t k) { return k < half ? c : keyframes[k].color.GetRgb(); });
}

ColorTransitionList MirrorPositions(const ColorTransitionList& list) {
    ColorTransitionList result;
    for (const ColorTransition& keyframe : list.GetTransitions()) {
        result.Add(ColorTransition(1.0 - keyframe.position, keyframe.color));
    }
    return result;
}

}  // namespace lighting
