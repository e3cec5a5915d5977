#include "core/color_transition_list.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace lighting {
namespace {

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
    return static_cast<std::size_t>(std::lower_bound(keyframes_.begin(), keyframes_.end(), probe, IsTransitionBefore) -
                                    keyframes_.begin());
}

}  // namespace lighting
