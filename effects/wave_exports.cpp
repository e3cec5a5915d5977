// The creation functions of the configurable wave and the rainbow wave.
#include "OrvoVask.h"
#include "core/create_effect.h"
#include "effects/effect_speed.h"
#include "effects/orvo_vask_registry.h"
#include "effects/rainbow_transitions.h"
#include "effects/wave_arguments.h"
#include "effects/wave_lighting.h"

namespace lighting {
namespace {

// Tenths of LED units per second.
constexpr EffectSpeedTable<int32_t> kRainbowWaveSpeeds{50, 90, 130};

}  // namespace
}  // namespace lighting

using lighting::WaveLighting;

extern "C" {

// Builds a looping wave, with at most repeatCount passes when that is positive, and registers it;
// null is returned without creating an effect when HasLeds rejects the LED count and ids.
ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateWaveEffect(int32_t ledCount, const int32_t* ledIds, double width,
                                                                  double speed, int32_t seconds, int32_t angle,
                                                                  int32_t centered, int32_t repeatCount) {
    if (!lighting::HasLeds(ledCount, ledIds)) {
        return nullptr;
    }
    // Negatives become 0, and the width and speed become tenths: for example width 2.5, speed 1.2
    // and 3 seconds give 25, 12 and 3000 ms.
    const lighting::WaveArguments args = lighting::ConvertWaveArguments(width, speed, seconds, repeatCount);
    return lighting::CreateRegisteredEffect<WaveLighting>(lighting::OrvoVaskRegistry(), [&](WaveLighting& wave) {
        // Configure comes first: the SetLeds and SetLedPositions after it each reset the geometry,
        // so the last rebuild uses the configured angle and centring.
        wave.Configure({.widthTenths = args.widthTenths,
                        .speedTenthsPerSecond = args.speedTenths,
                        .durationMs = args.durationMs,
                        .angle = angle,
                        .centered = centered != 0,
                        .looping = true,
                        .repeatCount = args.repeatCount});
        wave.SetLeds(ledCount, ledIds);
        wave.SetLedPositions(lighting::OrvoVaskRegistry().CurrentLedPositions());
    });
}

ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateRainbowWaveEffect(int32_t ledCount, const int32_t* ledIds,
                                                                         int32_t speed, int32_t direction) {
    if (!lighting::HasLeds(ledCount, ledIds)) {
        return nullptr;
    }
    // RebuildGeometry does nothing while the angle is negative, its starting value, so the
    // geometry is first built by Configure's SetAngle, after the LEDs, keyframes and positions are
    // in place.
    return lighting::CreateRegisteredEffect<WaveLighting>(lighting::OrvoVaskRegistry(), [&](WaveLighting& wave) {
        wave.SetLeds(ledCount, ledIds);
        wave.SetTransitions(lighting::BuildRainbowTransitions());
        wave.SetLedPositions(lighting::OrvoVaskRegistry().CurrentLedPositions());
        // 30 LED units. The duration takes no part in the frames: the wave
        // neither loops nor stops.
        using lighting::WaveMode;
        // The speed code picks 50, 90 or 130 tenths; a direction of 0 gives 180 degrees, right to
        // left.
        wave.Configure(
            {.widthTenths = 300,
             .speedTenthsPerSecond = lighting::kRainbowWaveSpeeds[lighting::DecodeEffectSpeed(speed)],
             .durationMs = 18000,
             .angle = lighting::AngleOfWaveDirection(direction),
             .modeBits = lighting::WaveModeBits(WaveMode::LeadingBand, WaveMode::RepeatBehind, WaveMode::RepeatAhead)});
    });
}

}  // extern "C"
