#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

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

inline constexpr std::size_t kRippleWaveCount = 3;

// A train of pulses: one inner wave played three times at once, one inner
// duration apart, each time with its own colour. When the newest wave has
// run longer than one duration, the oldest is dropped and a new one
// enters. Every LED of the effect is reported in every frame, in ascending
// id order, black where no wave lights it; where waves overlap the oldest
// lit one wins. A frame measures each LED once for all three waves.
//
// A frame works out the waves it shows apart from the effect's and keeps
// them only once it is made: one that fails for want of memory leaves the
// waves and the turn of colours as they were.
class BasicColorRippleLighting : public Lighting {
public:
    // Both reach the inner wave too, which always covers the same LEDs.
    void SetLedPositions(const LedPositions* positions) override;
    void SetLeds(int32_t count, const int32_t* ids) override;
    void AppendFrame(int32_t timeMs, FrameRecords& out) override;

    // The inner takes the effect's LEDs and positions, whether they were
    // set before it or come after; a previous inner is destroyed.
    void SetInner(std::unique_ptr<WaveLighting> inner);
    // Newest first, none before the first frame; for tests of how the
    // waves move.
    std::span<const RippleWave> GetWaves() const { return std::span(waves_).first(waveCount_); }
    // flag 0: every new wave draws a random colour; otherwise the waves
    // take the second and first colours in turn.
    void SetColorParameters(const TwoColorParameters& colors) { colors_ = colors; }

private:
    // What a frame changes: the waves that enter (newest first), the turn
    // of colours after them and how far every wave moves.
    struct WaveUpdate {
        std::array<RippleWave, kRippleWaveCount> entering{};
        std::size_t enteringCount = 0;
        bool useFirstColor = true;
        int32_t stepMs = 0;
    };

    // May fail; changes nothing of the effect (random colours drawn stay
    // drawn).
    WaveUpdate PrepareWaves(int32_t timeMs) const;
    // The k-th wave of the frame, newest first, before it moves.
    const RippleWave& WaveOfFrame(const WaveUpdate& update, std::size_t k) const;
    void CommitWaves(WaveUpdate& update, int32_t timeMs) noexcept;
    // Takes the next colour in turn (or a random one) for a new wave.
    RgbColor NextWaveColor(bool& useFirstColor) const;
    // Takes count colours in turn that no wave will show.
    void SkipWaveColors(int32_t count, bool& useFirstColor) const;
    // The keyframes of a new wave: the effect's, in the next colour, which
    // it draws (NextWaveColor), so each call moves the colours on.
    ColorTransitionList CreateWaveTransitions(bool& useFirstColor) const;
    ColorTransitionList RecolorTransitions(const RgbColor& color) const;

    std::unique_ptr<WaveLighting> inner_;
    TwoColorParameters colors_{};
    bool useFirstColor_ = true;
    int32_t previousTimeMs_ = 0;
    // Newest, with the smallest offset, first; all of them from the first
    // frame on, none before.
    std::array<RippleWave, kRippleWaveCount> waves_{};
    std::size_t waveCount_ = 0;
};

}  // namespace lighting
