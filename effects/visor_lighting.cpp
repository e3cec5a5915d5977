#include "effects/visor_lighting.h"

#include <algorithm>
#include <span>

#include "core/create_effect.h"
#include "core/led_geometry.h"
#include "core/led_grid.h"
#include "core/saturating_cast.h"
#include "effects/effect_speed.h"
#include "effects/random_color_lighting_wrapper.h"
#include "effects/two_color_keyframes.h"

namespace lighting {
namespace {

// The front of a band to P1 is lit on the sub-waves at 0 degrees; the
// stretch behind P2 to the back on those at 180. P2 is the double one step
// above the one nearest 0.906173, as the band was laid out.
constexpr double kFrontEnd = 0.101235;
constexpr double kBackStart = 0.9061730000000001;
constexpr int32_t kDim = 195;
constexpr int32_t kBright = 255;

// Sub-waves 1 to 4 of the table of keyframes, in the order they are added.
// The transparent keyframes never show their colour: the recolouring
// replaces every colour before the first frame.
constexpr TwoColorKeyframe kEdgeForward[] = {
    {0.0, false, kDim}, {kFrontEnd, true, kDim}, {kFrontEnd, false, 0}, {1.0, true, 0}};
constexpr TwoColorKeyframe kEdgeBackward[] = {
    {0.0, false, 0}, {kBackStart, true, 0}, {kBackStart, false, kDim}, {1.0, true, kDim}};
constexpr TwoColorKeyframe kMiddleForward[] = {
    {0.0, false, kBright}, {kFrontEnd, true, kBright}, {kFrontEnd, false, 0}, {1.0, true, 0}};
constexpr TwoColorKeyframe kMiddleBackward[] = {
    {0.0, false, 0}, {kBackStart, true, 0}, {kBackStart, false, kBright}, {1.0, true, kBright}};

// The layout's x-extent over 400: every record of the host's block counts,
// whether or not the effect lights it.
double ComputeLayoutScale(const LedPositions& block) {
    std::vector<Point> centers;
    for (const LedPosition& record : RecordsOf(block)) {
        centers.push_back(GetLedCenter(record));
    }
    const BoundingBox box = ComputeBoundingBox(centers);
    return (box.maxX - box.minX) / 400.0;
}

}  // namespace

std::unique_ptr<WaveLighting> CreateVisorSubWave(const ColorTransitionList& keyframes, double scale, double factor,
                                                 int32_t angle) {
    std::unique_ptr<WaveLighting> wave = CreateInnerEffect<WaveLighting>();
    wave->SetTransitions(keyframes);
    // The products in this order; a layout of absurd size saturates.
    wave->Configure({.widthTenths = SaturatingCast<int32_t>((scale * 40.0) * 10.0),
                     .speedTenthsPerSecond = SaturatingCast<int32_t>(((30 * factor) * scale) * 10.0),
                     .durationMs = SaturatingCast<int32_t>(2400.0 / factor),
                     .angle = angle,
                     .looping = true});
    return wave;
}

void RecolorAlternating(const std::shared_ptr<Lighting>& inner, const std::shared_ptr<Color>& colorA,
                        const std::shared_ptr<Color>& colorB) {
    const RgbColor a = colorA->GetRgb();
    const RgbColor b = colorB->GetRgb();
    inner->SetTransitions(RecolorKeyframes(inner->GetTransitions(), [&](std::size_t k) { return k % 2 == 0 ? a : b; }));
}

void VisorLighting::SetLedPositions(const LedPositions* positions) {
    Lighting::SetLedPositions(positions);
    RebuildLayout();
}

void VisorLighting::SetLeds(int32_t count, const int32_t* ids) {
    Lighting::SetLeds(count, ids);
    RebuildLayout();
}

void VisorLighting::SetParameters(int32_t speed, const TwoColorParameters& params) {
    speed_ = DecodeEffectSpeed(speed);
    colors_ = params;
    RebuildLayout();
}

void VisorLighting::RebuildLayout() {
    if (Leds().empty() || Positions() == nullptr) {
        return;
    }
    const LedGrid grid = GetLedGrid();
    int32_t lowest = 100;
    int32_t highest = 0;
    for (const int32_t id : Leds()) {
        const auto cell = grid.find(id);
        if (cell == grid.end() || IsExcludedGridLed(id)) {
            continue;
        }
        const auto entry = std::ranges::lower_bound(ledIds_, id);
        if (entry == ledIds_.end() || *entry != id) {
            ledIds_.insert(entry, id);
        }
        lowest = std::min(lowest, cell->second.row);
        highest = std::max(highest, cell->second.row);
    }
    // Rows 0 and 8 lie outside rows 1 to 6; an effect that reaches into
    // them keeps rows 1 and 6 as edges all the same.
    if (lowest < 1 && highest >= 2) {
        lowest = 1;
    }
    if (highest > 6 && lowest <= 6) {
        highest = 6;
    }
    RowGroups groups;
    for (const int32_t id : ledIds_) {
        const int32_t row = grid.at(id).row;
        groups[lowest < row && row < highest ? 1 : 0].push_back(id);
    }
    CreateSubWaves(groups);
}

void VisorLighting::CreateSubWaves(const RowGroups& groups) {
    const double factor = kEffectSpeedMultipliers[speed_];
    const double scale = ComputeLayoutScale(*Positions());
    const auto subWave = [&](std::span<const TwoColorKeyframe> keyframes, int32_t angle) {
        return CreateVisorSubWave(BuildTwoColorKeyframes(keyframes, colors_.first, colors_.second), scale, factor,
                                  angle);
    };
    std::unique_ptr<WaveLighting> edgeForward = subWave(kEdgeForward, 0);
    std::unique_ptr<WaveLighting> edgeBackward = subWave(kEdgeBackward, 180);
    std::unique_ptr<WaveLighting> middleForward = subWave(kMiddleForward, 0);
    std::unique_ptr<WaveLighting> middleBackward = subWave(kMiddleBackward, 180);

    const std::shared_ptr<Color> a = MakeSharedColor(colors_.first);
    const std::shared_ptr<Color> b = MakeSharedColor(colors_.second);
    subWaves_[0] = {WrapSubWave(std::move(edgeForward), a, b), WrapSubWave(std::move(edgeBackward), a, b)};
    subWaves_[1] = {WrapSubWave(std::move(middleForward), a, b), WrapSubWave(std::move(middleBackward), a, b)};

    for (std::size_t i = 0; i < subWaves_.size(); ++i) {
        const auto count = static_cast<int32_t>(groups[i].size());
        for (const auto& subWave : {subWaves_[i].first, subWaves_[i].second}) {
            subWave->SetLeds(count, groups[i].data());
            subWave->SetLedPositions(Positions());
        }
    }
}

std::shared_ptr<RandomColorLightingWrapper> VisorLighting::WrapSubWave(std::unique_ptr<WaveLighting> subWave,
                                                                       const std::shared_ptr<Color>& a,
                                                                       const std::shared_ptr<Color>& b) const {
    const int32_t duration = subWave->GetDuration();
    auto wrapper = std::make_shared<RandomColorLightingWrapper>(std::move(subWave));
    wrapper->SetColors(a, b);
    if (colors_.flag == 0) {
        // New colours every half loop.
        wrapper->SetPeriod(duration / 2);
    }
    wrapper->SetRecolorCallback(RecolorAlternating);
    return wrapper;
}

void VisorLighting::MergeLitRecords(std::span<LedColor> frame) const {
    for (const LedColor& record : subWaveRecords_) {
        if (record.r == 0 && record.g == 0 && record.b == 0) {
            continue;
        }
        const auto entry = std::ranges::lower_bound(frame, record.ledId, {}, &LedColor::ledId);
        if (entry != frame.end() && entry->ledId == record.ledId) {
            entry->r = record.r;
            entry->g = record.g;
            entry->b = record.b;
        }
    }
}

void VisorLighting::AppendFrame(int32_t timeMs, FrameRecords& out) {
    const std::span<LedColor> frame = out.Extend(ledIds_.size());
    for (std::size_t i = 0; i < ledIds_.size(); ++i) {
        frame[i] = LedColor{ledIds_[i], 0, 0, 0};
    }
    // Edge group first, then middle; in each, the 180-degree sub-wave wins
    // where both light an LED. All four share their colours, so a frame
    // that fails part way takes back the sub-waves' frames before it.
    const std::array<RandomColorLightingWrapper*, 4> subWaves = {subWaves_[0].first.get(), subWaves_[0].second.get(),
                                                                 subWaves_[1].first.get(), subWaves_[1].second.get()};
    AppendWrapperFrames(subWaves, [&](RandomColorLightingWrapper& subWave) {
        subWaveRecords_.Clear();
        subWave.AppendFrame(timeMs, subWaveRecords_);
        MergeLitRecords(frame);
    });
}

}  // namespace lighting
