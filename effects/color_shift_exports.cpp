// The creation functions of the colour shift and the colour pulse.
#include <span>

#include "OrvoVask.h"
#include "core/create_effect.h"
#include "effects/basic_color_shift_lighting.h"
#include "effects/effect_speed.h"
#include "effects/gradient_lighting.h"
#include "effects/orvo_vask_registry.h"
#include "effects/two_color_keyframes.h"

namespace lighting {
namespace {

// Holds the first colour, blends into the second and holds it.
constexpr TwoColorKeyframe kShiftKeyframes[] = {
    {0.0, false, 255}, {0.4, false, 255}, {0.6, true, 255}, {1.0, true, 255}};

// Holds the first colour, fades it out, stays dark, fades the second in
// and holds it. Both keyframes of the dark stretch are transparent, so it
// is black whatever their channels blend to.
constexpr TwoColorKeyframe kPulseKeyframes[] = {{0.0, false, 255}, {0.2, false, 255}, {0.4, false, 0},
                                                {0.6, true, 0},    {0.8, true, 255},  {1.0, true, 255}};

// Seconds of one cycle there and back.
constexpr EffectSpeedTable<double> kShiftCycleSeconds{14.0, 8.0, 3.0};
constexpr EffectSpeedTable<double> kPulseCycleSeconds{16.0, 11.0, 6.0};

// One pass is half a cycle of there and back.
int32_t PassDurationMs(int32_t speed, bool pulse) {
    const double cycleSeconds = (pulse ? kPulseCycleSeconds : kShiftCycleSeconds)[DecodeEffectSpeed(speed)];
    return static_cast<int32_t>(cycleSeconds * 0.5 * 1000.0);
}

EffectHandle* CreateColorShiftOrPulseEffect(int32_t ledCount, const int32_t* ledIds, int32_t speed,
                                            TwoColorParameters& params, bool pulse) {
    if (!HasLeds(ledCount, ledIds)) {
        return nullptr;
    }
    ClampTwoColorParameters(params);
    return CallWithoutThrowing<EffectHandle*>(nullptr, [&] {
        std::unique_ptr<GradientLighting> inner = CreateInnerEffect<GradientLighting>();
        inner->SetTransitions(BuildTwoColorKeyframes(pulse ? std::span<const TwoColorKeyframe>(kPulseKeyframes)
                                                           : std::span<const TwoColorKeyframe>(kShiftKeyframes),
                                                     params.first, params.second));
        const int32_t passMs = PassDurationMs(speed, pulse);
        // No positions are handed over: the frames do not depend on them.
        return CreateRegisteredEffect<BasicColorShiftLighting>(OrvoVaskRegistry(),
                                                               [&](BasicColorShiftLighting& effect) {
                                                                   effect.SetInner(std::move(inner));
                                                                   effect.SetLeds(ledCount, ledIds);
                                                                   effect.SetDuration(passMs);
                                                                   effect.SetRandomColors(params.flag == 0);
                                                               });
    });
}

}  // namespace
}  // namespace lighting

extern "C" {

ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateColorShiftEffect(int32_t ledCount, const int32_t* ledIds,
                                                                        int32_t speed, TwoColorParameters params) {
    // params is already this call's own copy; clamping it leaves the host's record alone.
    return lighting::CreateColorShiftOrPulseEffect(ledCount, ledIds, speed, params, false);
}

ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateColorPulseEffect(int32_t ledCount, const int32_t* ledIds,
                                                                        int32_t speed, TwoColorParameters params) {
    return lighting::CreateColorShiftOrPulseEffect(ledCount, ledIds, speed, params, true);
}

}  // extern "C"
