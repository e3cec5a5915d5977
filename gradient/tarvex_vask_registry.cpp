#include "gradient/tarvex_vask_registry.h"

namespace lighting {
namespace {

// Built at load, before any export can run.
EffectRegistry registry(&TarvexVaskGetFrame, &TarvexVaskFreeFrame);

}  // namespace

EffectRegistry& TarvexVaskRegistry() { return registry; }

}  // namespace lighting
