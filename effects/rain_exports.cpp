// The creation function of the rain.
#include "OrvoVask.h"
#include "effects/grid_effect_creation.h"
#include "effects/rain_lighting.h"

extern "C" {

// Takes params by value, so the clamp in CreateGridEffect changes only this copy. A LED list that
// HasLeds refuses returns nullptr before anything is registered.
ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateRainEffect(int32_t ledCount, const int32_t* ledIds,
                                                                  int32_t speed, TwoColorParameters params) {
    return lighting::CreateGridEffect<lighting::RainLighting>(ledCount, ledIds, speed, params);
}

}  // extern "C"
