// The creation, progress and hide functions of the progress bar.
#include <algorithm>

#include "TarvexVask.h"
#include "core/color_clamp.h"
#include "core/create_effect.h"
#include "gradient/progress_bar_lighting.h"
#include "gradient/tarvex_vask_registry.h"

using lighting::CallWithoutThrowing;
using lighting::ProgressBarLighting;

extern "C" {

// Returns null when the LED ids are missing or either colour pointer is null; nothing is clamped
// in that case.
TARVEXVASK_API EffectHandle* LIGHTING_CALL TarvexVaskCreateProgressBarEffect(int32_t ledCount, const int32_t* ledIds,
                                                                             RgbColor* fillColor,
                                                                             RgbColor* emptyColor) {
    if (!lighting::HasLeds(ledCount, ledIds) || fillColor == nullptr || emptyColor == nullptr) {
        return nullptr;
    }
    // Clamping writes into the caller's records, so after the call they hold the 0..255 values the
    // bar uses.
    lighting::ClampRgbColor(*fillColor);
    lighting::ClampRgbColor(*emptyColor);
    const RgbColor fill = *fillColor;
    const RgbColor empty = *emptyColor;
    return lighting::CreateRegisteredEffect<ProgressBarLighting>(
        lighting::TarvexVaskRegistry(), [&](ProgressBarLighting& effect) {
            // Both setters rebuild the bar's points. With no layout set yet, the bar has no points
            // and its frames stay empty until one is.
            effect.SetLeds(ledCount, ledIds);
            effect.SetLedPositions(lighting::TarvexVaskRegistry().CurrentLedPositions());
            // SetColors makes the bar active; before it, AppendFrame adds nothing.
            effect.SetColors(fill, empty);
        });
}

TARVEXVASK_API void LIGHTING_CALL TarvexVaskSetProgress(void* effect, int32_t percent) {
    // Clamped here because SetProgress does not range-check: 150 becomes 100 and -5 becomes 0.
    percent = std::clamp(percent, 0, 100);
    if (effect == nullptr) {
        return;
    }
    CallWithoutThrowing([&] {
        lighting::WithRegisteredEffectOf<ProgressBarLighting>(
            effect, [&](ProgressBarLighting& bar) { bar.SetProgress(percent); });
    });
}

TARVEXVASK_API void LIGHTING_CALL TarvexVaskHideProgressBar(void* effect) {
    if (effect == nullptr) {
        return;
    }
    CallWithoutThrowing([&] {
        // The next frame sets every point to black and then makes the bar inactive, so all later
        // frames are empty.
        lighting::WithRegisteredEffectOf<ProgressBarLighting>(effect, [](ProgressBarLighting& bar) { bar.Hide(); });
    });
}

}  // extern "C"
