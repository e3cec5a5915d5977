// The creation function of the spiral rainbow.
#include "OrvoVask.h"
#include "core/create_effect.h"
#include "effects/effect_speed.h"
#include "effects/orvo_vask_registry.h"
#include "effects/rainbow_transitions.h"
#include "effects/spiral_lighting.h"

namespace lighting {
namespace {

// Milliseconds per turn.
constexpr EffectSpeedTable<int32_t> kSpiralPeriodsMs{3000, 2000, 1000};

}  // namespace
}  // namespace lighting

extern "C" {

ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateSpiralRainbowEffect(int32_t ledCount, const int32_t* ledIds,
                                                                           int32_t speed, int32_t direction) {
    // Without LEDs the host gets a null handle and nothing is registered.
    if (!lighting::HasLeds(ledCount, ledIds)) {
        return nullptr;
    }
    return lighting::CreateRegisteredEffect<lighting::SpiralLighting>(
        lighting::OrvoVaskRegistry(), [&](lighting::SpiralLighting& spiral) {
            spiral.SetLeds(ledCount, ledIds);
            spiral.SetTransitions(lighting::BuildRainbowTransitions());
            // The LEDs are already set, so this is the rebuild that places them.
            spiral.SetLedPositions(lighting::OrvoVaskRegistry().CurrentLedPositions());
            // One of 3000, 2000 or 1000 ms per turn, picked by the decoded speed.
            spiral.SetDuration(lighting::kSpiralPeriodsMs[lighting::DecodeEffectSpeed(speed)]);
            // Only 0 turns clockwise; any other value, negatives included, turns the other way.
            spiral.SetClockwise(direction == 0);
        });
}

}  // extern "C"
