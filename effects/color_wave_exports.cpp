// The creation function of the colour wave.
#include <memory>

#include "OrvoVask.h"
#include "core/create_effect.h"
#include "effects/basic_color_ripple_lighting.h"
#include "effects/effect_speed.h"
#include "effects/orvo_vask_registry.h"
#include "effects/two_color_keyframes.h"
#include "effects/wave_lighting.h"

namespace lighting {
namespace {

// A pulse of the second colour: alpha rises over the front tenth of the
// band, holds, and falls to nothing at 0.4; the rest of the band is unset,
// so black.
constexpr TwoColorKeyframe kPulse[] = {{0.0, true, 0}, {0.1, true, 255}, {0.3, true, 255}, {0.4, true, 0}};

// Pairs the inner wave's speed, in tenths per second, with the seconds of one pass, which also
// spaces the ripple's three waves.
struct ColorWaveTiming {
    int32_t speedTenths;
    double seconds;
};

// Indexed by the decoded speed; the entry {90, 3.0}, for example, gives a speed of 90 tenths per
// second and a 3000 ms pass.
constexpr EffectSpeedTable<ColorWaveTiming> kColorWaveTimings{{50, 5.5}, {90, 3.0}, {130, 2.0}};

}  // namespace
}  // namespace lighting

extern "C" {

ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateColorWaveEffect(int32_t ledCount, const int32_t* ledIds,
                                                                       int32_t speed, int32_t direction,
                                                                       TwoColorParameters params) {
    using namespace lighting;
    // Without usable LEDs nothing is built and the export returns null.
    if (!HasLeds(ledCount, ledIds)) {
        return nullptr;
    }
    ClampTwoColorParameters(params);
    // Any exception inside, such as running out of memory, becomes a null handle.
    return CallWithoutThrowing<EffectHandle*>(nullptr, [&] {
        const ColorTransitionList pulse = BuildTwoColorKeyframes(kPulse, params.first, params.second);
        const ColorWaveTiming timing = kColorWaveTimings[DecodeEffectSpeed(speed)];
        // Truncated toward zero: 5.5 s gives 5500 ms.
        const auto durationMs = static_cast<int32_t>(timing.seconds * 1000.0);
        std::unique_ptr<WaveLighting> inner = CreateInnerEffect<WaveLighting>();
        inner->Configure({.widthTenths = 150,
                          .speedTenthsPerSecond = timing.speedTenths,
                          .durationMs = durationMs,
                          .angle = AngleOfWaveDirection(direction)});
        return CreateRegisteredEffect<BasicColorRippleLighting>(
            OrvoVaskRegistry(), [&](BasicColorRippleLighting& effect) {
                effect.SetInner(std::move(inner));
                // The template of every wave: each new wave takes these keyframes in its own
                // colour.
                effect.SetTransitions(pulse);
                // With flag 0 each new wave draws a random colour; otherwise the waves take the
                // two colours in turn.
                effect.SetColorParameters(params);
                effect.SetDuration(durationMs);
                effect.SetLeds(ledCount, ledIds);
                // The override passes the positions on to the installed inner wave as well.
                effect.SetLedPositions(OrvoVaskRegistry().CurrentLedPositions());
            });
    });
}

}  // extern "C"
