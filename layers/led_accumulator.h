#pragma once

#include <cstdint>

#include "LightingBoundary.h"

namespace lighting::layers {

// Black is transparent: it never colours an LED.
constexpr bool IsBlack(const LedColor& record) { return record.r == 0 && record.g == 0 && record.b == 0; }

// The colour of one LED gathered over one tick: the sum of the non-black
// records of the highest layer that gave any.
class LedAccumulator {
public:
    explicit LedAccumulator(int32_t ledId) : ledId_(ledId) {}

    // Layers must come highest first: a record of a lower layer than the
    // one already summed is ignored.
    void Add(const LedColor& record, uint32_t layer);
    // Forgets the sums and the layer; keeps the LED.
    void Reset();
    // The channel averages, truncated; the sums as they are for a count of
    // 0 or 1.
    LedColor ComputeAverage() const;

private:
    int32_t ledId_;
    // Unsigned so that sums of any records wrap instead of overflowing.
    uint32_t r_ = 0;
    uint32_t g_ = 0;
    uint32_t b_ = 0;
    uint32_t count_ = 0;
    uint32_t layer_ = 0;
};

}  // namespace lighting::layers
