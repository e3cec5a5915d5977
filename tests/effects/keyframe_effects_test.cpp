/*
 * Checks the keyframe-recipe effects (breathe variants, heartbeat, blinks, off beat, rainbow
 * pulse) and the solid-colour effect frame by frame at their keyframe boundaries, through the
 * OrvoVask creation functions. A parameterised suite pairs each one-colour creator with a colour
 * and timed samples, and each sample must be a uniform frame over LEDs 3, 5 and 9. Further tests
 * cover colours clamped in the caller's own record, repeated ids, added points, a gradient with no
 * positive duration, solid colour depending on the layout at frame time, and rejection that leaves
 * the caller's colour unchanged.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "OrvoVask.h"
#include "effects/gradient_lighting.h"
#include "effects/keyframe_recipes.h"
#include "support/frame_capture.h"

namespace lighting {
namespace {

using test_support::Channels;
using test_support::Rgb;
using test_support::TakeFrame;
using test_support::Uniform;

using CreateWithColor = EffectHandle*(LIGHTING_CALL*)(int32_t, const int32_t*, RgbColor*);

// Already ascending, so a correct frame lists them in this same order.
const std::vector<int32_t> kIds{3, 5, 9};
// Layout entries for the same three ids, used where an effect needs LED positions.
const LedPosition kCells[] = {{3, 0.0, 0.0, 10.0, 10.0}, {5, 0.0, 10.0, 10.0, 10.0}, {9, 0.0, 20.0, 10.0, 10.0}};
const LedPositions kLayout{3, kCells};

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kColor{200, 100, 50};
// kColor half way between black and itself: channels and alpha both halve.
constexpr Rgb kColorHalfFaded{50, 25, 12};

struct Sample {
    int32_t timeMs;
    Rgb expected;
};

struct RecipeCase {
    std::string name;
    CreateWithColor create;
    Rgb color;
    std::vector<Sample> samples;
};

// Makes gtest print a case by its name instead of its bytes.
void PrintTo(const RecipeCase& c, std::ostream* os) { *os << c.name; }

class KeyframeRecipeTest : public ::testing::TestWithParam<RecipeCase> {};

TEST_P(KeyframeRecipeTest, ShowsTheRecipeAtItsBoundaries) {
    const RecipeCase& c = GetParam();
    RgbColor color{c.color[0], c.color[1], c.color[2]};
    const EffectHandle* handle = c.create(static_cast<int32_t>(kIds.size()), kIds.data(), &color);
    ASSERT_NE(handle, nullptr);
    // Samples sit at the last millisecond of a segment and at the next one (75 and 76 for
    // SingleBlink), so each test shows which side of a boundary a step falls on. The periods the
    // samples show are 1500 for Breathe, 2400 for SlowBreathe, 550, 750 and 150 for the blinks and
    // 500 for OffBeat.
    for (const Sample& sample : c.samples) {
        EXPECT_EQ(TakeFrame(handle, sample.timeMs), Uniform(kIds, sample.expected)) << "at " << sample.timeMs << " ms";
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    AllRecipes, KeyframeRecipeTest,
    ::testing::Values(
        RecipeCase{"Breathe", &OrvoVaskCreateBreatheEffect, kColor,
                   {{0, kBlack}, {250, kColorHalfFaded}, {500, kColor}, {750, kColor}, {1000, kColor}, {1499, kBlack},
                    {1500, kBlack}, {2000, kColor}}},
        RecipeCase{"BreatheWhite", &OrvoVaskCreateBreatheEffect, kWhite,
                   {{0, kBlack}, {250, {64, 64, 64}}, {500, kWhite}, {750, kWhite}, {1000, kWhite},
                    // Not 64: 5/6 and 2/3 are rounded doubles, and the weights
                    // are taken in their exact forms.
                    {1250, {63, 63, 63}}, {1500, kBlack}}},
        RecipeCase{"SlowBreathe", &OrvoVaskCreateSlowBreatheEffect, kColor,
                   {{0, kBlack}, {600, kColorHalfFaded}, {1200, kColor}, {1800, kColorHalfFaded}, {2399, kBlack},
                    {2400, kBlack}}},
        RecipeCase{"SlowLongBreathe", &OrvoVaskCreateSlowLongBreatheEffect, kColor,
                   {{0, kBlack}, {125, kColorHalfFaded}, {250, kColor}, {750, kColor}, {1250, kColor},
                    {1375, kColorHalfFaded}, {1500, kBlack}}},
        RecipeCase{"Heartbeat", &OrvoVaskCreateHeartbeatEffect, {255, 100, 0},
                   {{0, kBlack}, {500, {255, 100, 0}}, {750, {255, 100, 0}}, {1000, kBlack},
                    // The second beat rises to the dim colour, then steps up.
                    {1125, {48, 18, 0}}, {1250, {191, 74, 0}}, {1251, {255, 100, 0}}, {1500, {255, 100, 0}},
                    {1750, kBlack}}},
        RecipeCase{"SingleBlink", &OrvoVaskCreateSingleBlinkEffect, kColor,
                   {{0, kColor}, {75, kColor}, {76, kBlack}, {549, kBlack}, {550, kColor}, {625, kColor}}},
        RecipeCase{"DoubleBlink", &OrvoVaskCreateDoubleBlinkEffect, kColor,
                   {{0, kColor}, {75, kColor}, {76, kBlack}, {200, kBlack}, {201, kColor}, {275, kColor},
                    {276, kBlack}, {749, kBlack}, {750, kColor}}},
        RecipeCase{"RapidBlink", &OrvoVaskCreateRapidBlinkEffect, kColor,
                   {{0, kColor}, {60, kColor}, {61, kBlack}, {149, kBlack}, {150, kColor}}},
        RecipeCase{"OffBeat", &OrvoVaskCreateOffBeatEffect, kWhite,
                   {{0, kWhite}, {250, {64, 64, 64}}, {499, kBlack}, {500, kWhite}}}),
    [](const ::testing::TestParamInfo<RecipeCase>& info) { return info.param.name; });
// clang-format on

TEST(AlternatingRapidBlinkTest, StepsFromTheFirstColourToTheSecondAtHalfPeriod) {
    // Red holds up to 150 ms and blue from 151 up to 299, and the 300 ms period then repeats.
    RgbColor red{255, 0, 0};
    RgbColor blue{0, 0, 255};
    const EffectHandle* handle = OrvoVaskCreateAlternatingRapidBlinkEffect(3, kIds.data(), &red, &blue);
    ASSERT_NE(handle, nullptr);
    const Sample samples[] = {
        {0, {255, 0, 0}}, {150, {255, 0, 0}}, {151, {0, 0, 255}}, {299, {0, 0, 255}}, {300, {255, 0, 0}}};
    for (const Sample& sample : samples) {
        EXPECT_EQ(TakeFrame(handle, sample.timeMs), Uniform(kIds, sample.expected)) << "at " << sample.timeMs << " ms";
    }
}

TEST(RainbowPulseTest, PulsesEightColoursInSixteenStepsPerPeriod) {
    // Red both opens and closes the eight pulses.
    constexpr Rgb kPulseColors[] = {{255, 0, 0}, {255, 128, 0}, {255, 255, 0}, {0, 255, 0},
                                    {0, 0, 255}, {75, 0, 130},  {128, 0, 255}, {255, 0, 0}};
    struct SpeedCase {
        int32_t speed;
        double stepMs;
        int32_t periodMs;
    };
    // Any speed but 1 and 2 is slow here.
    const SpeedCase cases[] = {
        {0, 968.75, 15500}, {1, 775.0, 12400}, {2, 581.25, 9300}, {7, 968.75, 15500}, {-1, 968.75, 15500}};
    for (const SpeedCase& c : cases) {
        SCOPED_TRACE("speed " + std::to_string(c.speed));
        const EffectHandle* handle = OrvoVaskCreateRainbowPulseEffect(3, kIds.data(), c.speed);
        ASSERT_NE(handle, nullptr);
        // Step lengths such as 968.75 are fractional, so the nearest millisecond is sampled.
        const auto at = [&](double ms) { return TakeFrame(handle, static_cast<int32_t>(std::lround(ms))); };
        // Each colour peaks at an odd step; the nearest millisecond is close
        // enough to round to the full colour.
        for (int i = 0; i < 8; ++i) {
            // Colour i peaks at step 2i + 1 and is dark again at step 2i + 2; at speed 1, colour 1
            // peaks at 3 × 775 = 2325 ms.
            EXPECT_EQ(at((2 * i + 1) * c.stepMs), Uniform(kIds, kPulseColors[i])) << "colour " << i;
            EXPECT_EQ(at((2 * i + 2) * c.stepMs), Uniform(kIds, kBlack)) << "after colour " << i;
        }
        EXPECT_EQ(at(0), Uniform(kIds, kBlack));
        EXPECT_EQ(at(c.periodMs), Uniform(kIds, kBlack));
        // One step into the next period shows the first colour again.
        EXPECT_EQ(at(c.periodMs + c.stepMs), Uniform(kIds, kPulseColors[0]));
    }
}

// 775, 1550 and 2325 are steps 1, 2 and 3 at speed 1.
TEST(RainbowPulseTest, MediumSpeedMatchesTheKnownFrames) {
    const EffectHandle* handle = OrvoVaskCreateRainbowPulseEffect(3, kIds.data(), 1);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(TakeFrame(handle, 775), Uniform(kIds, {255, 0, 0}));
    EXPECT_EQ(TakeFrame(handle, 1550), Uniform(kIds, kBlack));
    EXPECT_EQ(TakeFrame(handle, 2325), Uniform(kIds, {255, 128, 0}));
}

TEST(RainbowPulseTest, KeyframesLieExactlyOnSixteenths) {
    for (const int32_t speed : {0, 1, 2}) {
        const KeyframeRecipe recipe = BuildRainbowPulseRecipe(speed);
        const std::vector<ColorTransition>& keyframes = recipe.transitions.GetTransitions();
        // Eight pulses of three keyframes each.
        ASSERT_EQ(keyframes.size(), 24u) << "speed " << speed;
        for (std::size_t j = 0; j < keyframes.size(); ++j) {
            // Three keyframes a pulse: k = 2i, 2i + 1, 2i + 2.
            const double k = static_cast<double>(2 * (j / 3) + j % 3);
            // Keyframe j = 4 is pulse 1, slot 1, so k = 3 and its position is 3/16. Dividing by 16
            // is exact in doubles, so the exact comparison holds.
            EXPECT_EQ(keyframes[j].position, k / 16.0) << "speed " << speed << " keyframe " << j;
        }
    }
}

// The repeated 5 gives one record, and the ids come back sorted.
TEST(KeyframeEffectTest, RepeatedLedIdsGiveOneRecordEachInAscendingOrder) {
    const int32_t ids[] = {5, 3, 5, 9};
    RgbColor color{10, 20, 30};
    const EffectHandle* handle = OrvoVaskCreateRapidBlinkEffect(4, ids, &color);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(TakeFrame(handle, 0), Uniform({3, 5, 9}, {10, 20, 30}));
}

TEST(KeyframeEffectTest, ColourIsClampedInTheCallersRecordBeforeUse) {
    RgbColor color{300, -5, 128};
    const EffectHandle* handle = OrvoVaskCreateBreatheEffect(3, kIds.data(), &color);
    ASSERT_NE(handle, nullptr);
    // The caller's record itself now holds the clamped channels.
    EXPECT_EQ(Channels(color), (Rgb{255, 0, 128}));
    EXPECT_EQ(TakeFrame(handle, 500), Uniform(kIds, {255, 0, 128}));

    // Both colours of the alternating blink are clamped in place as well.
    RgbColor first{-1, 256, 7};
    RgbColor second{999, 0, -999};
    ASSERT_NE(OrvoVaskCreateAlternatingRapidBlinkEffect(3, kIds.data(), &first, &second), nullptr);
    EXPECT_EQ(Channels(first), (Rgb{0, 255, 7}));
    EXPECT_EQ(Channels(second), (Rgb{255, 0, 0}));
}

// 750 is half of the 1500 ms breathe period, so the added point shows there, while 500 keeps the
// recipe's white.
TEST(KeyframeEffectTest, PointAddedToABreatheShowsAtItsPhase) {
    RgbColor white{255, 255, 255};
    EffectHandle* handle = OrvoVaskCreateBreatheEffect(3, kIds.data(), &white);
    ASSERT_NE(handle, nullptr);
    RgbColor blue{0, 0, 255};
    OrvoVaskAddPointToEffect(handle->effect, 0.5, &blue);
    EXPECT_EQ(TakeFrame(handle, 750), Uniform(kIds, {0, 0, 255}));
    EXPECT_EQ(TakeFrame(handle, 500), Uniform(kIds, kWhite));
}

// No keyframes are set; a duration of zero or below gives an empty frame.
TEST(KeyframeEffectTest, GradientWithoutAPositiveDurationShowsNothing) {
    GradientLighting effect;
    const int32_t ids[] = {1};
    effect.SetLeds(1, ids);
    for (const int32_t duration : {0, -5}) {
        effect.SetDuration(duration);
        EXPECT_TRUE(effect.GetFrame(100).empty()) << "duration " << duration;
    }
}

TEST(SolidColorTest, ShowsItsColourAtAnyTimeOncePositionsAreGiven) {
    OrvoVaskSetLedPositions(nullptr);
    RgbColor color{255, 128, 1};
    const EffectHandle* early = OrvoVaskCreateSolidColorEffect(3, kIds.data(), &color);
    ASSERT_NE(early, nullptr);
    // Without a layout the effect still yields a frame, but one with no records.
    EXPECT_EQ(TakeFrame(early, 0), std::vector<LedColor>{});
    EXPECT_EQ(TakeFrame(early, 123456), std::vector<LedColor>{});

    OrvoVaskSetLedPositions(&kLayout);
    const EffectHandle* late = OrvoVaskCreateSolidColorEffect(3, kIds.data(), &color);
    ASSERT_NE(late, nullptr);
    for (const int32_t t : {0, 1, 999, 123456, INT32_MAX}) {
        // The early effect lights too once the layout is set, so it reads the positions when it
        // renders, not when it is created.
        EXPECT_EQ(TakeFrame(early, t), Uniform(kIds, {255, 128, 1})) << "at " << t;
        EXPECT_EQ(TakeFrame(late, t), Uniform(kIds, {255, 128, 1})) << "at " << t;
    }
}

TEST(SolidColorTest, AddedPointsChangeNoFrame) {
    OrvoVaskSetLedPositions(&kLayout);
    RgbColor color{300, 20, -30};
    EffectHandle* handle = OrvoVaskCreateSolidColorEffect(3, kIds.data(), &color);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(Channels(color), (Rgb{255, 20, 0}));
    RgbColor point{0, 0, 255};
    for (const double position : {0.0, 0.5, 1.0}) {
        // Points at both ends and the middle leave the solid colour unchanged at every sampled
        // time.
        OrvoVaskAddPointToEffect(handle->effect, position, &point);
    }
    for (const int32_t t : {0, 500, 1000}) {
        EXPECT_EQ(TakeFrame(handle, t), Uniform(kIds, {255, 20, 0})) << "at " << t;
    }
}

struct RejectionCase {
    const char* name;
    CreateWithColor create;
};

// Every rejected call must leave the caller's colour unclamped, which the 300 and -5 channels
// show.
TEST(KeyframeEffectTest, MissingLedsOrColourCreateNothingAndLeaveTheColour) {
    const RejectionCase creators[] = {
        {"Breathe", &OrvoVaskCreateBreatheEffect},
        {"SlowBreathe", &OrvoVaskCreateSlowBreatheEffect},
        {"SlowLongBreathe", &OrvoVaskCreateSlowLongBreatheEffect},
        {"Heartbeat", &OrvoVaskCreateHeartbeatEffect},
        {"SingleBlink", &OrvoVaskCreateSingleBlinkEffect},
        {"DoubleBlink", &OrvoVaskCreateDoubleBlinkEffect},
        {"RapidBlink", &OrvoVaskCreateRapidBlinkEffect},
        {"OffBeat", &OrvoVaskCreateOffBeatEffect},
        {"SolidColor", &OrvoVaskCreateSolidColorEffect},
    };
    const int32_t ids[] = {1, 2};
    for (const RejectionCase& c : creators) {
        for (const int32_t count : {0, -1}) {
            RgbColor color{300, -5, 128};
            EXPECT_EQ(c.create(count, ids, &color), nullptr) << c.name << " count " << count;
            EXPECT_EQ(color.r, 300) << c.name;
            EXPECT_EQ(color.g, -5) << c.name;
        }
        RgbColor color{300, -5, 128};
        EXPECT_EQ(c.create(2, nullptr, &color), nullptr) << c.name;
        EXPECT_EQ(color.r, 300) << c.name;
        // A null colour is rejected as well.
        EXPECT_EQ(c.create(2, ids, nullptr), nullptr) << c.name;
    }

    RgbColor first{300, 0, 0};
    RgbColor second{-5, 0, 0};
    EXPECT_EQ(OrvoVaskCreateAlternatingRapidBlinkEffect(0, ids, &first, &second), nullptr);
    EXPECT_EQ(OrvoVaskCreateAlternatingRapidBlinkEffect(2, ids, &first, nullptr), nullptr);
    EXPECT_EQ(OrvoVaskCreateAlternatingRapidBlinkEffect(2, ids, nullptr, &second), nullptr);
    EXPECT_EQ(first.r, 300);
    EXPECT_EQ(second.r, -5);
    // The rainbow pulse has no colour argument, so only its LED checks apply.
    EXPECT_EQ(OrvoVaskCreateRainbowPulseEffect(0, ids, 1), nullptr);
    EXPECT_EQ(OrvoVaskCreateRainbowPulseEffect(2, nullptr, 1), nullptr);
}

}  // namespace
}  // namespace lighting
