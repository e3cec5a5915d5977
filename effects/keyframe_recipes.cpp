#include "effects/keyframe_recipes.h"

#include <array>
#include <span>

#include "effects/effect_speed.h"

namespace lighting {
namespace {

enum class Ink { First, Second, Black, Dim };

// A keyframe at numerator / denominator. The quotient of two doubles is
// correctly rounded, so it is the double nearest the fraction.
struct Key {
    double numerator;
    double denominator;
    Ink ink;
};

struct Recipe {
    int32_t periodMs;
    std::span<const Key> keys;
};

// Rows in the order they are added: where two keys share a position, the
// first-added gives the colour at it and the blend after it starts from
// the last-added, which makes a hard step.
constexpr Key kBreathe[] = {{0, 1, Ink::Black}, {1, 3, Ink::First}, {2, 3, Ink::First}, {1, 1, Ink::Black}};
constexpr Key kSlowBreathe[] = {{0, 1, Ink::Black}, {1, 2, Ink::First}, {1, 1, Ink::Black}};
constexpr Key kSlowLongBreathe[] = {{0, 1, Ink::Black}, {1, 6, Ink::First}, {5, 6, Ink::First}, {1, 1, Ink::Black}};
constexpr Key kHeartbeat[] = {{0, 1, Ink::Black}, {2, 7, Ink::First}, {3, 7, Ink::First}, {4, 7, Ink::Black},
                              {5, 7, Ink::Dim},   {5, 7, Ink::First}, {6, 7, Ink::First}, {1, 1, Ink::Black}};
constexpr Key kSingleBlink[] = {{0, 1, Ink::First}, {3, 22, Ink::First}, {3, 22, Ink::Black}, {1, 1, Ink::Black}};
constexpr Key kDoubleBlink[] = {{0, 1, Ink::First},  {1, 10, Ink::First},  {1, 10, Ink::Black},  {4, 15, Ink::Black},
                                {4, 15, Ink::First}, {11, 30, Ink::First}, {11, 30, Ink::Black}, {1, 1, Ink::Black}};
constexpr Key kRapidBlink[] = {{0, 1, Ink::First}, {2, 5, Ink::First}, {2, 5, Ink::Black}, {1, 1, Ink::Black}};
constexpr Key kAlternatingRapidBlink[] = {
    {0, 1, Ink::First}, {1, 2, Ink::First}, {1, 2, Ink::Second}, {1, 1, Ink::Second}};
constexpr Key kOffBeat[] = {{0, 1, Ink::First}, {1, 1, Ink::Black}};

Recipe RecipeFor(KeyframeEffect effect) {
    switch (effect) {
    case KeyframeEffect::Breathe: return {1500, kBreathe};
    case KeyframeEffect::SlowBreathe: return {2400, kSlowBreathe};
    case KeyframeEffect::SlowLongBreathe: return {1500, kSlowLongBreathe};
    case KeyframeEffect::Heartbeat: return {1750, kHeartbeat};
    case KeyframeEffect::SingleBlink: return {550, kSingleBlink};
    case KeyframeEffect::DoubleBlink: return {750, kDoubleBlink};
    case KeyframeEffect::RapidBlink: return {150, kRapidBlink};
    case KeyframeEffect::AlternatingRapidBlink: return {300, kAlternatingRapidBlink};
    case KeyframeEffect::OffBeat: return {500, kOffBeat};
    }
    return {1500, kBreathe};
}

// Set and transparent, so that a fade to black dims channels and alpha
// together.
constexpr Color kBlack(0, 0, 0, 0);

}  // namespace

KeyframeRecipe BuildKeyframeRecipe(KeyframeEffect effect, const RgbColor& first, const RgbColor& second) {
    const Recipe recipe = RecipeFor(effect);
    const Color c1(first, 255);
    const Color c2(second, 255);
    // The heartbeat's second beat starts from the colour at alpha 191,
    // premultiplied, then shown opaque.
    const Color dim(Color(first, 191).GetPremultipliedRgb(), 255);
    KeyframeRecipe result{ColorTransitionList(), recipe.periodMs};
    for (const Key& key : recipe.keys) {
        const double position = key.numerator / key.denominator;
        switch (key.ink) {
        case Ink::First: result.transitions.Add({position, c1}); break;
        case Ink::Second: result.transitions.Add({position, c2}); break;
        case Ink::Black: result.transitions.Add({position, kBlack}); break;
        case Ink::Dim: result.transitions.Add({position, dim}); break;
        }
    }
    return result;
}

KeyframeRecipe BuildRainbowPulseRecipe(int32_t speed) {
    // Orange and violet carry 128 here, unlike the rainbow of the waves.
    static constexpr std::array<RgbColor, 8> kPulseColors{{{255, 0, 0},
                                                           {255, 128, 0},
                                                           {255, 255, 0},
                                                           {0, 255, 0},
                                                           {0, 0, 255},
                                                           {75, 0, 130},
                                                           {128, 0, 255},
                                                           {255, 0, 0}}};
    // Milliseconds of one of the sixteen steps.
    static constexpr EffectSpeedTable<double> kStepsMs{968.75, 775.0, 581.25};
    const double step = kStepsMs[DecodeEffectSpeed(speed, EffectSpeed::Slow)];
    const auto period = static_cast<int32_t>(step * 16.0);
    const auto d = static_cast<double>(period);
    KeyframeRecipe result{ColorTransitionList(), period};
    for (int i = 0; i < 8; ++i) {
        // These forms give exactly k / 16 for every keyframe.
        const double e = static_cast<double>(2 * i) * step;
        result.transitions.Add({e / d, kBlack});
        result.transitions.Add({(e + step) / d, Color(kPulseColors[i], 255)});
        result.transitions.Add({(step * 2.0 + e) / d, kBlack});
    }
    return result;
}

}  // namespace lighting
