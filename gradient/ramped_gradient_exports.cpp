// The creation and ramp functions of the ramped gradient.
#include "TarvexVask.h"
#include "core/color_clamp.h"
#include "core/create_effect.h"
#include "gradient/ramped_gradient_lighting.h"
#include "gradient/tarvex_vask_registry.h"

using lighting::CallWithoutThrowing;
using lighting::RampedGradientLighting;

extern "C" {

TARVEXVASK_API EffectHandle* LIGHTING_CALL TarvexVaskCreateGradientEffect(int32_t ledCount, const int32_t* ledIds,
                                                                          RgbColor* color) {
    // Returns null when the LED ids are missing or the colour pointer is null.
    if (!lighting::HasLeds(ledCount, ledIds) || color == nullptr) {
        return nullptr;
    }
    lighting::ClampRgbColor(*color);
    const RgbColor start = *color;
    return lighting::CreateRegisteredEffect<RampedGradientLighting>(
        lighting::TarvexVaskRegistry(), [&](RampedGradientLighting& effect) {
            effect.SetLeds(ledCount, ledIds);
            effect.SetLedPositions(lighting::TarvexVaskRegistry().CurrentLedPositions());
            // The start colour sits at 0 ms. Frames stay empty until a ramp is added, because at
            // least two ramps are needed.
            effect.AddStartColor(start);
        });
}

TARVEXVASK_API void LIGHTING_CALL TarvexVaskAddRampToGradientEffect(void* effect, int32_t durationMs, RgbColor* color,
                                                                    double power) {
    // A null colour returns before any clamping.
    if (color == nullptr) {
        return;
    }
    // The colour is clamped in place even when the duration or effect is then rejected.
    lighting::ClampRgbColor(*color);
    if (durationMs <= 0 || effect == nullptr) {
        return;
    }
    const RgbColor target = *color;
    CallWithoutThrowing([&] {
        // Each ramp ends after the previous one. Ramps of 500 and 300 ms give times 0, 500 and
        // 800, so a frame at 1000 ms shows the colour at 200 ms.
        lighting::WithRegisteredEffectOf<RampedGradientLighting>(
            effect, [&](RampedGradientLighting& gradient) { gradient.AddRamp(durationMs, target, power); });
    });
}

}  // extern "C"
