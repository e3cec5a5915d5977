// The creation functions of the effects laid over the device's LED grid:
// the visor and the rain.
#include "OrvoVask.h"
#include "core/create_effect.h"
#include "effects/orvo_vask_registry.h"
#include "effects/rain_lighting.h"
#include "effects/visor_lighting.h"

namespace lighting {
namespace {

template <class T>
EffectHandle* CreateGridEffect(int32_t ledCount, const int32_t* ledIds, int32_t speed, TwoColorParameters& params) {
    if (!HasLeds(ledCount, ledIds)) {
        return nullptr;
    }
    ClampTwoColorParameters(params);
    return CreateRegisteredEffect<T>(OrvoVaskRegistry(), [&](T& effect) {
        // Positions before LEDs, so that the layout is built once, by
        // SetLeds, when positions are known.
        effect.SetParameters(speed, params);
        effect.SetLedPositions(OrvoVaskRegistry().CurrentLedPositions());
        effect.SetLeds(ledCount, ledIds);
    });
}

}  // namespace
}  // namespace lighting

extern "C" {

ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateVisorEffect(int32_t ledCount, const int32_t* ledIds,
                                                                   int32_t speed, TwoColorParameters params) {
    return lighting::CreateGridEffect<lighting::VisorLighting>(ledCount, ledIds, speed, params);
}

ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateRainEffect(int32_t ledCount, const int32_t* ledIds,
                                                                  int32_t speed, TwoColorParameters params) {
    return lighting::CreateGridEffect<lighting::RainLighting>(ledCount, ledIds, speed, params);
}

}  // extern "C"
