// The creation function of the ripple.
#include "OrvoVask.h"
#include "core/create_effect.h"
#include "effects/orvo_vask_registry.h"
#include "effects/ripple_lighting.h"
#include "effects/wave_arguments.h"

extern "C" {

ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateRippleEffect(int32_t ledCount, const int32_t* ledIds,
                                                                    double width, double speed, int32_t seconds,
                                                                    int32_t repeatCount) {
    // Without LEDs the host gets a null handle and nothing is registered.
    if (!lighting::HasLeds(ledCount, ledIds)) {
        return nullptr;
    }
    // The host's units are converted once; the setters below take tenths and milliseconds.
    const lighting::WaveArguments args = lighting::ConvertWaveArguments(width, speed, seconds, repeatCount);
    return lighting::CreateRegisteredEffect<lighting::RippleLighting>(
        lighting::OrvoVaskRegistry(), [&](lighting::RippleLighting& ripple) {
            ripple.SetWidth(args.widthTenths);
            ripple.SetSpeed(args.speedTenths);
            ripple.SetDuration(args.durationMs);
            ripple.SetRepeatCount(args.repeatCount);
            // The LEDs are set before the positions, so the rebuild that positions start works on
            // the full set.
            ripple.SetLeds(ledCount, ledIds);
            // The first rebuild that can find positions takes the centroid
            // as the origin.
            ripple.SetLedPositions(lighting::OrvoVaskRegistry().CurrentLedPositions());
        });
}

}  // extern "C"
