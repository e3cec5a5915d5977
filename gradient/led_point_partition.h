#pragma once

#include <cstdint>
#include <utility>

#include "core/led_geometry.h"

namespace lighting {

// One LED of a progress bar: the centre of one record it was found in.
struct LedPoint {
    int32_t ledId;
    Point center;
};

// Whether a point lies strictly left of the threshold, that is, is filled;
// false when either is NaN.
struct IsBeforeThreshold {
    double threshold;
    bool operator()(const LedPoint& point) const { return threshold > point.center.x; }
};

// Moves the points for which predicate holds to the front and returns the
// end of them. A two-ended exchange: the order it leaves is the order the
// bar's frames list their LEDs in, and the next partition starts from it,
// so it must stay this exact algorithm rather than any partition.
template <class Iterator, class Predicate>
Iterator PartitionLedPoints(Iterator first, Iterator last, Predicate predicate) {
    while (true) {
        while (first != last && predicate(*first)) {
            ++first;
        }
        if (first == last) {
            return first;
        }
        do {
            --last;
            if (last == first) {
                return first;
            }
        } while (!predicate(*last));
        std::swap(*first, *last);
        ++first;
    }
}

}  // namespace lighting
