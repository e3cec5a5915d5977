#pragma once

#include "OrvoVask.h"
#include "core/color_clamp.h"
#include "core/effect_registry.h"

namespace lighting {

// The one registry of OrvoVask, made when the library loads and released
// when it unloads.
EffectRegistry& OrvoVaskRegistry();

// The export's own copy: first, then second.
inline void ClampTwoColorParameters(TwoColorParameters& params) {
    ClampRgbColor(params.first);
    ClampRgbColor(params.second);
}

}  // namespace lighting
