#include "effects/rain_lighting.h"

#include <algorithm>
#include <iterator>
#include <set>

#include "effects/effect_speed.h"
#include "effects/rain_drops.h"
#include "effects/random_color_lighting_wrapper.h"

namespace lighting {
namespace {

// Both ascending.
std::vector<int32_t> GetCommonLeds(const std::set<int32_t>& column, std::span<const int32_t> leds) {
    std::vector<int32_t> common;
    std::set_intersection(column.begin(), column.end(), leds.begin(), leds.end(), std::back_inserter(common));
    return common;
}

std::unique_ptr<RandomColorLightingWrapper> WrapDropWave(std::unique_ptr<WaveLighting> wave,
                                                         const RecolorCallback& recolor,
                                                         const TwoColorParameters& colors) {
    const int32_t duration = wave->GetDuration();
    auto drop = std::make_unique<RandomColorLightingWrapper>(std::move(wave));
    if (colors.flag == 0) {
        // A new pair for every fall.
        drop->SetPeriod(duration);
    }
    const std::shared_ptr<Color> colorB = MakeSharedColor(colors.second);
    const std::shared_ptr<Color> colorA = MakeSharedColor(colors.first);
    drop->SetColors(colorA, colorB);
    drop->SetRecolorCallback(recolor);
    return drop;
}

}  // namespace

void RainLighting::SetParameters(int32_t speed, const TwoColorParameters& colors) {
    speed_ = DecodeEffectSpeed(speed);
    colors_ = colors;
    RebuildDrops();
}

void RainLighting::SetLedPositions(const LedPositions* positions) {
    Lighting::SetLedPositions(positions);
    if (positions != nullptr && !Leds().empty()) {
        // New drops replace the old ones at once: none of them needs the
        // layout first.
        RebuildDrops();
        return;
    }
    for (const std::unique_ptr<RandomColorLightingWrapper>& drop : drops_) {
        drop->SetLedPositions(positions);
    }
}

void RainLighting::SetLeds(int32_t count, const int32_t* ids) {
    Lighting::SetLeds(count, ids);
    RebuildDrops();
}

void RainLighting::RebuildDrops() {
    if (Positions() == nullptr || Leds().empty()) {
        return;
    }
    drops_.clear();
    const std::vector<std::set<int32_t>> columns = CollectRainColumns();
    const std::array<ColorTransitionList, 7> gradients = BuildRainDropGradients(colors_.first, colors_.second);
    const double multiplier = kEffectSpeedMultipliers[speed_];
    const std::vector<RainDropAssignment> assignments = AssignRainDrops(columns);
    // Every drop reads the same block: its centres' box and LED unit are
    // measured once for all of them.
    const HostLayout host = MeasureHostLayout(*Positions());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const RainDropAssignment& assignment = assignments[i];
        const auto type = static_cast<std::size_t>(assignment.type);
        std::unique_ptr<WaveLighting> wave = CreateDropWave(kRainDropTypes[type], multiplier, gradients[type]);
        // A column without any of the effect's LEDs keeps its drop, with an
        // empty LED set: it still takes its place in the turn of types. The
        // LEDs before the positions, so that the wave builds its geometry
        // once, for its own LEDs.
        const std::vector<int32_t> common = GetCommonLeds(columns[i], Leds());
        wave->SetLeds(static_cast<int32_t>(common.size()), common.data());
        wave->SetMeasuredLedPositions(host);
        const RecolorCallback recolor = assignment.recolor == RainRecolor::FirstTwoKeyframes
                                            ? RecolorCallback(RecolorFirstTwoKeyframes)
                                            : RecolorCallback(RecolorFirstKeyframe);
        drops_.push_back(WrapDropWave(std::move(wave), recolor, colors_));
    }
}

void RainLighting::AppendFrame(int32_t timeMs, FrameRecords& out) {
    // A drop lights only LEDs of the effect, each in one column: room for
    // every drop's records without growing on the way, and each drop
    // writes its own straight into the frame.
    out.Reserve(out.Size() + Leds().size());
    // A drop whose frame fails takes its own back, and those before it are
    // taken back too.
    AppendWrapperFrames(drops_, [&](RandomColorLightingWrapper& drop) { drop.AppendFrame(timeMs, out); });
}

}  // namespace lighting
