#pragma once

#include <cstdint>
#include <memory>

#include "LightingBoundary.h"
#include "core/lighting.h"

namespace lighting {

// Where the colour shift stands: the position inside the current pass and
// the time of the previous frame. The keyframes of the pass are the inner
// effect's.
struct ShiftCycleState {
    int32_t positionMs = 0;
    int32_t previousTimeMs = 0;
};

// Every LED shows one colour, computed by an inner effect over one pass of
// GetDuration() ms. At each pass boundary the keyframes are mirrored, so the
// next pass runs back from where the last one ended; with random colours
// the colour the finished pass started with is first replaced by a new
// one. The effect moves by the difference between successive frame times,
// so a frame changes it.
class BasicColorShiftLighting : public Lighting {
public:
    // These three forward to the inner effect once one is installed.
    void SetLedPositions(const LedPositions* positions) override;
    void SetLeds(int32_t count, const int32_t* ids) override;
    void SetDuration(int32_t ms) override;
    void AppendFrame(int32_t timeMs, FrameRecords& out) override;

    // The inner effect holds the keyframes of the current pass and takes
    // the effect's LEDs, positions and duration, whether they were set
    // before it or come after; a previous inner is destroyed.
    void SetInner(std::unique_ptr<Lighting> inner);
    void SetRandomColors(bool on) { randomColors_ = on; }

private:
    void AdvanceCycle(int32_t timeMs);

    std::unique_ptr<Lighting> inner_;
    ShiftCycleState state_;
    bool randomColors_ = false;
};

// The first n / 2 keyframes of list (in position order) take colour c,
// keeping their alphas and positions; the others stay as they are.
ColorTransitionList RecolorFirstHalf(const ColorTransitionList& list, const RgbColor& c);

// Every keyframe moves from position p to 1 - p, colour kept.
ColorTransitionList MirrorPositions(const ColorTransitionList& list);

}  // namespace lighting
