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

ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateWaveEffect(int32_t ledCount, const int32_t* ledIds, double width,
                                                                  double speed, int32_t seconds, int32_t angle,
                                                                  int32_t centered, int32_t repeatCount) {
    if (!lighting::HasLeds(ledCount, ledIds)) {
        return nullptr;
    }
    const lighting::WaveArguments args = lighting::ConvertWaveArguments(width, speed, seconds, repeatCount);
    return lighting::CreateRegisteredEffect<WaveLighting>(lighting::OrvoVaskRegistry(), [&](WaveLighting& wave) {
        wave.SetLooping(true);
        wave.SetWidth(args.widthTenths);
        wave.SetSpeed(args.speedTenths);
        wave.SetDuration(args.durationMs);
        wave.SetAngle(angle % 360);
        wave.SetCentered(centered != 0);
        wave.SetRepeatCount(args.repeatCount);
        wave.SetLeds(ledCount, ledIds);
        // The first rebuild that can find positions; it sees the angle and
        // the centring.
        wave.SetLedPositions(lighting::OrvoVaskRegistry().CurrentLedPositions());
    });
}

ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateRainbowWaveEffect(int32_t ledCount, const int32_t* ledIds,
                                                                         int32_t speed, int32_t direction) {
    if (!lighting::HasLeds(ledCount, ledIds)) {
        return nullptr;
    }
    return lighting::CreateRegisteredEffect<WaveLighting>(lighting::OrvoVaskRegistry(), [&](WaveLighting& wave) {
        wave.SetLeds(ledCount, ledIds);
        wave.SetTransitions(lighting::BuildRainbowTransitions());
        wave.SetLedPositions(lighting::OrvoVaskRegistry().CurrentLedPositions());
        // 30 LED units. The duration takes no part in the frames: the wave
        // neither loops nor stops.
        wave.SetWidth(300);
        wave.SetDuration(18000);
        wave.SetSpeed(lighting::kRainbowWaveSpeeds[lighting::DecodeEffectSpeed(speed)]);
        wave.SetAngle(lighting::AngleOfWaveDirection(direction));
        wave.SetCentered(false);
        wave.SetMode(lighting::WaveModeBits(lighting::WaveMode::LeadingBand, lighting::WaveMode::RepeatBehind,
                                            lighting::WaveMode::RepeatAhead));
    });
}

}  // extern "C"
