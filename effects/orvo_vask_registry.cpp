#include "effects/orvo_vask_registry.h"

namespace lighting {
namespace {

// Built at load, before any export can run.
EffectRegistry registry(&OrvoVaskGetFrame, &OrvoVaskFreeFrame);

}  // namespace

EffectRegistry& OrvoVaskRegistry() { return registry; }

}  // namespace lighting
