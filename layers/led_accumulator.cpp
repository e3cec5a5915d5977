/*
 * Gathers one LED's colour over a tick. Add sums the channels of non-black records from the
 * highest layer seen so far. Reset clears the sums between ticks, and ComputeAverage divides them
 * by the record count.
 */
#include "layers/led_accumulator.h"

namespace lighting::layers {
namespace {

// Two's complement both ways: exact for channels of 0..255.
uint32_t ToUnsigned(int32_t channel) { return static_cast<uint32_t>(channel); }
int32_t ToSigned(uint32_t channel) { return static_cast<int32_t>(channel); }

}  // namespace

void LedAccumulator::Add(const LedColor& record, uint32_t layer) {
    // An equal layer adds to the sums; after Reset layer_ is 0, so the first non-black record of
    // any layer is taken.
    if (layer_ > layer || IsBlack(record)) {
        return;
    }
    r_ += ToUnsigned(record.r);
    g_ += ToUnsigned(record.g);
    b_ += ToUnsigned(record.b);
    layer_ = layer;
    ++count_;
}

void LedAccumulator::Reset() {
    r_ = 0;
    g_ = 0;
    b_ = 0;
    count_ = 0;
    layer_ = 0;
}

LedColor LedAccumulator::ComputeAverage() const {
    if (count_ <= 1) {
        return LedColor{ledId_, ToSigned(r_), ToSigned(g_), ToSigned(b_)};
    }
    // Records (255,0,0) and (0,0,100) give sums 255,0,100 and count 2, so the average is
    // (127,0,50).
    return LedColor{ledId_, ToSigned(r_ / count_), ToSigned(g_ / count_), ToSigned(b_ / count_)};
}

}  // namespace lighting::layers
