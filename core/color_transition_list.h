#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "core/color_transition.h"

namespace lighting {

// Keyframes kept in ascending position, equal positions in the order they
// were added, and the colour at any position between them.
class ColorTransitionList {
public:
    ColorTransitionList() = default;
    // Drops the keyframes outside 0..1, then sorts the rest stably.
    explicit ColorTransitionList(std::span<const ColorTransition> source);

    // A keyframe outside 0..1 (or at NaN) is ignored; an accepted one lands
    // after every keyframe of equal position.
    void Add(const ColorTransition& t);
    void Clear() { keyframes_.clear(); }

    // The unset colour where no keyframe applies; never extends the first
    // keyframe backwards or the last one forwards.
    Color GetColorAt(double x) const { return GetColorAt(x, FindNext(x)); }
    // The index of the first keyframe not before x: where the lookup of x
    // looks, the size when every keyframe lies before x.
    std::size_t FindNext(double x) const;
    // The colour at x, where next is FindNext(x): a caller that walks x
    // upwards finds next by moving on from the last one.
    Color GetColorAt(double x, std::size_t next) const;

    const std::vector<ColorTransition>& GetTransitions() const& { return keyframes_; }
    // A temporary list hands over its keyframes, so that a loop over
    // effect.GetTransitions().GetTransitions() never reads a dead list.
    std::vector<ColorTransition> GetTransitions() && { return std::move(keyframes_); }
    bool IsEmpty() const { return keyframes_.empty(); }
    std::size_t Size() const { return keyframes_.size(); }

private:
    std::vector<ColorTransition> keyframes_;
};

// Inline: the waves and the spiral look a colour up for nearly every LED.
inline Color ColorTransitionList::GetColorAt(double x, std::size_t nextIndex) const {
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

// A copy of list in which keyframe k, in list order, takes the channels
// rgbOf(k) and keeps its position, alpha and set flag.
template <std::invocable<std::size_t> RgbOf>
ColorTransitionList RecolorKeyframes(const ColorTransitionList& list, RgbOf&& rgbOf) {
    std::vector<ColorTransition> keyframes = list.GetTransitions();
    for (std::size_t k = 0; k < keyframes.size(); ++k) {
        keyframes[k].color.SetRgb(rgbOf(k));
    }
    return ColorTransitionList(keyframes);
}

}  // namespace lighting
