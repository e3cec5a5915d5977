// The creation functions of the whole-effect animations and the solid
// colour.
#include "OrvoVask.h"
#include "core/create_effect.h"
#include "effects/gradient_lighting.h"
#include "effects/keyframe_recipes.h"
#include "effects/orvo_vask_registry.h"
#include "effects/solid_color_lighting.h"

namespace lighting {
namespace {

// The effect is registered first, then given the keyframes that
// buildRecipe lays down, its period, its LEDs and the current positions.
template <class BuildRecipe>
EffectHandle* CreateGradientEffect(int32_t ledCount, const int32_t* ledIds, BuildRecipe&& buildRecipe) {
    // Keyframes and period are set before LEDs and positions. The colour depends only on the phase
    // within GetDuration(), so every LED gets the same colour.
    return CreateRegisteredEffect<GradientLighting>(OrvoVaskRegistry(), [&](GradientLighting& effect) {
        const KeyframeRecipe recipe = buildRecipe();
        effect.SetTransitions(recipe.transitions);
        // Every recipe period is positive, from 150 to 15500 ms, so AppendFrame never takes its
        // empty branch for these effects.
        effect.SetDuration(recipe.periodMs);
        effect.SetLeds(ledCount, ledIds);
        effect.SetLedPositions(OrvoVaskRegistry().CurrentLedPositions());
    });
}

EffectHandle* CreateKeyframeEffect(int32_t ledCount, const int32_t* ledIds, KeyframeEffect kind, RgbColor* first,
                                   RgbColor* second) {
    // Both pointers are checked before either is dereferenced. The one-colour overload passes the
    // same pointer twice, so one null test covers it.
    if (!HasLeds(ledCount, ledIds) || first == nullptr || second == nullptr) {
        return nullptr;
    }
    ClampRgbColor(*first);
    ClampRgbColor(*second);
    // The colours are captured by reference, so the clamped values are read when the configure
    // lambda runs.
    return CreateGradientEffect(ledCount, ledIds, [&] { return BuildKeyframeRecipe(kind, *first, *second); });
}

// Only the alternating blink reads second, so passing color as both changes nothing for the other
// effects.
EffectHandle* CreateKeyframeEffect(int32_t ledCount, const int32_t* ledIds, KeyframeEffect kind, RgbColor* color) {
    return CreateKeyframeEffect(ledCount, ledIds, kind, color, color);
}

}  // namespace
}  // namespace lighting

using lighting::KeyframeEffect;

extern "C" {

// Period 1500 ms: fades from black to the colour by 500 ms, holds until 1000 ms, then fades back
// to black at 1500 ms.
ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateBreatheEffect(int32_t ledCount, const int32_t* ledIds,
                                                                     RgbColor* color) {
    return lighting::CreateKeyframeEffect(ledCount, ledIds, KeyframeEffect::Breathe, color);
}

ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateSlowBreatheEffect(int32_t ledCount, const int32_t* ledIds,
                                                                         RgbColor* color) {
    return lighting::CreateKeyframeEffect(ledCount, ledIds, KeyframeEffect::SlowBreathe, color);
}

ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateSlowLongBreatheEffect(int32_t ledCount, const int32_t* ledIds,
                                                                             RgbColor* color) {
    return lighting::CreateKeyframeEffect(ledCount, ledIds, KeyframeEffect::SlowLongBreathe, color);
}

// Period 1750 ms in sevenths of 250 ms: up by 500, held to 750, black at 1000, then up to the dim
// colour at 1250. It then steps to full colour, holds to 1500, and fades to black.
ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateHeartbeatEffect(int32_t ledCount, const int32_t* ledIds,
                                                                       RgbColor* color) {
    return lighting::CreateKeyframeEffect(ledCount, ledIds, KeyframeEffect::Heartbeat, color);
}

// Period 550 ms: the colour for 3/22 of it, which is 75 ms, then a hard step to black.
ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateSingleBlinkEffect(int32_t ledCount, const int32_t* ledIds,
                                                                         RgbColor* color) {
    return lighting::CreateKeyframeEffect(ledCount, ledIds, KeyframeEffect::SingleBlink, color);
}

// Period 750 ms: on from 0 to 75 ms, off to 200, on to 275, and off until the end.
ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateDoubleBlinkEffect(int32_t ledCount, const int32_t* ledIds,
                                                                         RgbColor* color) {
    return lighting::CreateKeyframeEffect(ledCount, ledIds, KeyframeEffect::DoubleBlink, color);
}

ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateRapidBlinkEffect(int32_t ledCount, const int32_t* ledIds,
                                                                        RgbColor* color) {
    return lighting::CreateKeyframeEffect(ledCount, ledIds, KeyframeEffect::RapidBlink, color);
}

// Period 300 ms: color1 for 150 ms, then color2, and each change is a hard step.
ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateAlternatingRapidBlinkEffect(int32_t ledCount,
                                                                                   const int32_t* ledIds,
                                                                                   RgbColor* color1, RgbColor* color2) {
    return lighting::CreateKeyframeEffect(ledCount, ledIds, KeyframeEffect::AlternatingRapidBlink, color1, color2);
}

ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateOffBeatEffect(int32_t ledCount, const int32_t* ledIds,
                                                                     RgbColor* color) {
    return lighting::CreateKeyframeEffect(ledCount, ledIds, KeyframeEffect::OffBeat, color);
}

// Takes no colours, because the rainbow's are fixed. Any speed but 1 or 2 decodes as slow, giving
// 968.75 ms steps and a 15500 ms period; medium gives 12400 ms and fast 9300 ms.
ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateRainbowPulseEffect(int32_t ledCount, const int32_t* ledIds,
                                                                          int32_t speed) {
    // CreateGradientEffect does not check the LEDs itself, so each caller does.
    if (!lighting::HasLeds(ledCount, ledIds)) {
        return nullptr;
    }
    return lighting::CreateGradientEffect(ledCount, ledIds, [&] { return lighting::BuildRainbowPulseRecipe(speed); });
}

ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateSolidColorEffect(int32_t ledCount, const int32_t* ledIds,
                                                                        RgbColor* color) {
    if (!lighting::HasLeds(ledCount, ledIds) || color == nullptr) {
        return nullptr;
    }
    lighting::ClampRgbColor(*color);
    return lighting::CreateRegisteredEffect<lighting::SolidColorLighting>(
        lighting::OrvoVaskRegistry(), [&](lighting::SolidColorLighting& effect) {
            effect.SetLeds(ledCount, ledIds);
            effect.SetLedPositions(lighting::OrvoVaskRegistry().CurrentLedPositions());
            // Opaque: the clamped RGB with alpha 255, like the keyframes' own colours.
            effect.SetColor(lighting::Color(*color, 255));
        });
}

}  // extern "C"
