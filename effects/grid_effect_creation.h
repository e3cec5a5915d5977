#pragma once

#include "LightingBoundary.h"
#include "core/create_effect.h"
#include "effects/orvo_vask_registry.h"

namespace lighting {

// The creation of an effect laid over the device's LED grid, the visor or
// the rain: checked, clamped, registered and configured as the export asks.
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

}  // namespace lighting
