#include "core/color_transition_list.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace lighting {
namespace {

// std::llround without the library call, which the wave, ripple and spiral
// pay four times per LED: halves away from zero. The truncation and the
// difference are exact for |v| < 2^52, so the result is llround's for any
// blend of two int32 channels.
constexpr int64_t RoundHalfAwayFromZero(double v) {
    const auto whole = static_cast<int64_t>(v);
    const double fraction = v - static_cast<double>(whole);
    // Without branches: the fractions of a frame's blends are as good as
    // random, and branches on them are mispredicted about once per LED.
    return whole + (fraction >= 0.5 ? 1 : 0) - (fraction <= -0.5 ? 1 : 0);
}

// A stable sort gives one order, so any stable sort may serve. Effects
// that recolour build a short list every frame, mostly sorted already: an
// insertion sort then takes one pass and, unlike std::stable_sort, no
// buffer from the heap.
void SortStably(std::vector<ColorTransition>& keyframes) {
    constexpr std::size_t kShortList = 32;
    if (keyframes.size() > kShortList) {
        std::stable_sort(keyframes.begin(), keyframes.end(), IsTransitionBefore);
        return;
    }
    for (auto next = keyframes.begin(); next != keyframes.end(); ++next) {
        // Strictly before: an equal keyframe stays where it was.
        for (auto at = next; at != keyframes.begin() && IsTransitionBefore(*at, *(at - 1)); --at) {
            std::iter_swap(at, at - 1);
        }
    }
}

}  // namespace

ColorTransitionList::ColorTransitionList(std::span<const ColorTransition> source) {
    keyframes_.reserve(source.size());
    std::copy_if(source.begin(), source.end(), std::back_inserter(keyframes_),
                 [](const ColorTransition& t) { return !IsTransitionOutOfRange(t); });
    SortStably(keyframes_);
}

void ColorTransitionList::Add(const ColorTransition& t) {
    if (!t.IsInRange()) {
        return;
    }
    // Appending then sorting stably is what puts t after its equals.
    keyframes_.push_back(t);
    std::stable_sort(keyframes_.begin(), keyframes_.end(), IsTransitionBefore);
}

std::size_t ColorTransitionList::FindNext(double x) const {
    const ColorTransition probe(x, Color());
    return static_cast<std::size_t>(
        std::lower_bound(keyframes_.begin(), keyframes_.end(), probe, IsTransitionBefore) - keyframes_.begin());
}

Color ColorTransitionList::GetColorAt(double x, std::size_t nextIndex) const {
    if (keyframes_.empty()) {
        return Color();
    }
    if (keyframes_.size() == 1) {
        return keyframes_.front().color;
    }
    const auto next = keyframes_.begin() + static_cast<std::ptrdiff_t>(nextIndex);
    if (next == keyframes_.begin()) {
        // x equals the first position, or lies before it, or is NaN.
        return x >= next->position ? next->color : Color();
    }
    if (next == keyframes_.end()) {
        return Color();
    }
    const ColorTransition& prev = *(next - 1);
    const double d = next->position - prev.position;
    const double wPrev = (next->position - x) / d;
    const double wNext = (x - prev.position) / d;
    const RgbColor a = prev.color.GetRgb();
    const RgbColor b = next->color.GetRgb();
    // Rounds halves away from zero. A blend of two int32 values always fits
    // a long long, and the narrowing to int32 is defined for any value.
    const auto blend = [&](int32_t from, int32_t to) {
        return static_cast<int32_t>(RoundHalfAwayFromZero(BlendChannel(wPrev, wNext, from, to)));
    };
    const int32_t alpha = std::clamp(blend(prev.color.GetAlpha(), next->color.GetAlpha()), 0, 255);
    return Color(blend(a.r, b.r), blend(a.g, b.g), blend(a.b, b.b), alpha);
}

}  // namespace lighting
