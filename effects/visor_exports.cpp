// The creation function of the visor.
#include "OrvoVask.h"
#include "effects/grid_effect_creation.h"
#include "effects/visor_lighting.h"

extern "C" {

ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateVisorEffect(int32_t ledCount, const int32_t* ledIds,
                                                                   int32_t speed, TwoColorParameters params) {
    // All the work lies in the shared grid creation; the visor passes its arguments through
    // unchanged.
    return lighting::CreateGridEffect<lighting::VisorLighting>(ledCount, ledIds, speed, params);
}

}  // extern "C"
