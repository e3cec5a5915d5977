#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "LightingBoundary.h"
#include "core/color.h"
#include "core/lighting.h"
#include "effects/effect_speed.h"
#include "effects/random_color_lighting_wrapper.h"
#include "effects/wave_lighting.h"

namespace lighting {

// Bands sweeping sideways across the rows of the device's LED grid, two
// from left to right and two from right to left, all looping. The middle
// rows of the effect's LEDs show them at full alpha, the first and last
// rows (and any beyond them) dimmed. Each band is a looping sub-wave inside
// a random-colour wrapper; all four share one pair of colours.
class VisorLighting : public Lighting {
public:
    // Both rebuild the layout once the effect has LEDs and positions.
    void SetLedPositions(const LedPositions* positions) override;
    void SetLeds(int32_t count, const int32_t* ids) override;
    // One record per LED placed by a layout, in ascending id order; black
    // where no band lights it. Empty before the first layout.
    void AppendFrame(int32_t timeMs, FrameRecords& out) override;

    // speed is an EffectSpeed; params.flag 0 asks for random colours.
    void SetParameters(int32_t speed, const TwoColorParameters& params);

private:
    // [0] the edge group, [1] the middle group.
    using RowGroups = std::array<std::vector<int32_t>, 2>;
    using SubWavePair =
        std::pair<std::shared_ptr<RandomColorLightingWrapper>, std::shared_ptr<RandomColorLightingWrapper>>;

    void RebuildLayout();
    void CreateSubWaves(const RowGroups& groups);
    std::shared_ptr<RandomColorLightingWrapper> WrapSubWave(std::unique_ptr<WaveLighting> subWave,
                                                            const std::shared_ptr<Color>& a,
                                                            const std::shared_ptr<Color>& b) const;
    // Copies the colour of every lit record of the sub-wave into the frame
    // entry of its LED.
    void MergeLitRecords(std::span<LedColor> frame) const;

    // [0] edge group (dim), [1] middle group (bright); first at 0 degrees,
    // second at 180.
    std::array<SubWavePair, 2> subWaves_;
    // Every LED a layout has placed, in ascending id order; an LED keeps its
    // entry for good. A sorted vector: a frame walks it and looks up every
    // lit record, which a tree made a third of the frame.
    std::vector<int32_t> ledIds_;
    // Scratch for one sub-wave's records, kept so that frames reuse it.
    FrameRecords subWaveRecords_;
    EffectSpeed speed_ = EffectSpeed::Slow;
    TwoColorParameters colors_{};
};

// A looping sub-wave of the visor, sized by the layout's scale (its
// x-extent / 400) and timed by the EffectSpeed multiplier.
std::unique_ptr<WaveLighting> CreateVisorSubWave(const ColorTransitionList& keyframes, double scale, double factor,
                                                 int32_t angle);

// The visor's recolour callback: its keyframes take colours A, B, A, B in
// list order, keeping their alphas and positions.
void RecolorAlternating(const std::shared_ptr<Lighting>& inner, const std::shared_ptr<Color>& colorA,
                        const std::shared_ptr<Color>& colorB);

}  // namespace lighting
