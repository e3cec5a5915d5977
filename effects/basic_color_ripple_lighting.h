#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "LightingBoundary.h"
#include "core/lighting.h"
#include "effects/wave_lighting.h"

namespace lighting {

// One of the colour wave's time-shifted waves: its own time, handed to the
// inner wave, and the effect's keyframes in the wave's colour.
struct RippleWave {
    int32_t offsetMs;
    ColorTransitionList transitions;
};

// A train of pulses: one inner wave played three times at once, one inner
// duration apart, each time with its own colour. When the newest wave has
// run longer than one duration, the oldest is dropped and a new one
// enters. Every LED of the effect is reported in every frame, in ascending
// id order, black where no wave lights it; where waves overlap the oldest
// lit one wins. A frame measures each LED once for all three waves.
class BasicColorRippleLighting : public Lighting {
public:
    // Both reach the inner wave too, which always covers the same LEDs.
    void SetLedPositions(const LedPositions* positions) override;
    void SetLeds(int32_t count, const int32_t* ids) override;
    void AppendFrame(int32_t timeMs, FrameRecords& out) override;

    // The inner takes the effect's LEDs and positions, whether they were
    // set before it or come after; a previous inner is destroyed.
    void SetInner(std::unique_ptr<WaveLighting> inner);
    // Newest first; for tests of how the waves move.
    const std::deque<RippleWave>& GetWaves() const { return waves_; }
    // flag 0: every new wave draws a random colour; otherwise the waves
    // take the second and first colours in turn.
    void SetColorParameters(const TwoColorParameters& colors) { colors_ = colors; }

private:
    void UpdateWaves(int32_t timeMs);
    // Takes the next colour in turn (or a random one) for a new wave.
    RgbColor NextWaveColor();
    // Takes count colours in turn that no wave will show.
    void SkipWaveColors(int32_t count);
    // The keyframes of a new wave: the effect's, in the next colour, which
    // it draws (NextWaveColor), so each call moves the colours on.
    ColorTransitionList CreateWaveTransitions();
    ColorTransitionList RecolorTransitions(const RgbColor& color) const;

    std::unique_ptr<WaveLighting> inner_;
    TwoColorParameters colors_{};
    bool useFirstColor_ = true;
    int32_t previousTimeMs_ = 0;
    // Newest, with the smallest offset, first.
    std::deque<RippleWave> waves_;
};

}  // namespace lighting
