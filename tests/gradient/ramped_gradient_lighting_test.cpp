/*
 * Checks the ramped gradient effect: a start colour followed by ramps, each eased over its
 * duration by f raised to its power. Every LED shows the same colour, and time wraps around the
 * total duration. Tests go through the TarvexVask exports via TakeFrame and also call
 * RampedGradientLighting and its static helpers directly. Colours pass through a clamp to 0..255,
 * and the exports write the result back into the caller's RgbColor. The cases pin down rounding,
 * easing powers out to infinities and NaN, refusal of non-positive or overflowing durations, and
 * the record layout of a frame.
 */
#include "gradient/ramped_gradient_lighting.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "TarvexVask.h"
#include "support/frame_capture.h"

namespace lighting {
namespace {

using test_support::TakeFrame;
using ::testing::ElementsAre;

// The one colour of a frame in which every LED must show the same colour.
RgbColor SingleColorAt(const EffectHandle* gradient, int32_t timeMs) {
    const auto records = TakeFrame(gradient, timeMs);
    if (!records || records->empty()) {
        ADD_FAILURE() << "no frame at " << timeMs;
        // -1 lies outside every clamped channel, so a missing frame also fails the caller's colour
        // check rather than matching by chance.
        return {-1, -1, -1};
    }
    for (const LedColor& record : *records) {
        EXPECT_TRUE(record.r == records->front().r && record.g == records->front().g && record.b == records->front().b);
    }
    return {records->front().r, records->front().g, records->front().b};
}

// Compares channels only, so it fits RgbColor and LedColor alike and ignores the LED id.
MATCHER_P3(IsRgb, r, g, b, "") { return arg.r == r && arg.g == g && arg.b == b; }

// start is taken by value, so the clamp that creation writes back lands in this copy.
EffectHandle* CreateGradient(RgbColor start) {
    static const int32_t ids[] = {7, 3, 5};
    EffectHandle* handle = TarvexVaskCreateGradientEffect(3, ids, &start);
    EXPECT_NE(handle, nullptr);
    return handle;
}

void AddRamp(const EffectHandle* gradient, int32_t durationMs, RgbColor color, double power) {
    // color is a by-value copy for the same reason: adding a ramp clamps its colour in place.
    TarvexVaskAddRampToGradientEffect(gradient->effect, durationMs, &color, power);
}

// Black, 1000 ms up to (255, 0, 100) linearly, 500 ms back to black with
// power 2.
EffectHandle* CreateExampleGradient() {
    EffectHandle* gradient = CreateGradient({0, 0, 0});
    AddRamp(gradient, 1000, {255, 0, 100}, 1.0);
    AddRamp(gradient, 500, {0, 0, 0}, 2.0);
    return gradient;
}

struct TimedColor {
    int32_t timeMs;
    RgbColor color;
};

TEST(RampedGradientTest, ExampleTimelineGivesTheColourOfEachMoment) {
    EffectHandle* gradient = CreateExampleGradient();
    // Segment one is linear: 250 ms is a quarter, so 255 × 0.25 = 63.75 rounds to 64 and blue is
    // 25. Segment two eases with f²: at 1250 ms, f = 0.5 moves a quarter of the way down, 255 −
    // 63.75 → 191. At 1499 ms, f² ≈ 0.996 leaves about 1 in red. The 1500 ms timeline then
    // repeats: 1750 matches 250, 2500 matches 1000 and 3000 matches 0.
    const TimedColor expected[] = {
        {0, {0, 0, 0}},    {250, {64, 0, 25}}, {500, {128, 0, 50}}, {1000, {255, 0, 100}}, {1250, {191, 0, 75}},
        {1499, {1, 0, 0}}, {1500, {0, 0, 0}},  {1750, {64, 0, 25}}, {3000, {0, 0, 0}},     {2500, {255, 0, 100}},
    };
    for (const TimedColor& row : expected) {
        EXPECT_THAT(SingleColorAt(gradient, row.timeMs), IsRgb(row.color.r, row.color.g, row.color.b))
            << "at " << row.timeMs << " ms";
    }
}

TEST(RampedGradientTest, FrameHasOneRecordPerLedInAscendingIdOrder) {
    static const int32_t ids[] = {9, 2, 9, 4};
    RgbColor start{10, 20, 30};
    EffectHandle* handle = TarvexVaskCreateGradientEffect(4, ids, &start);
    ASSERT_NE(handle, nullptr);
    AddRamp(handle, 100, {10, 20, 30}, 1.0);
    // The duplicate 9 gives a single record, and records are sorted by id whatever the creation
    // order.
    EXPECT_THAT(TakeFrame(handle, 40), ::testing::Optional(ElementsAre(LedColor{2, 10, 20, 30}, LedColor{4, 10, 20, 30},
                                                                       LedColor{9, 10, 20, 30})));
}

TEST(RampedGradientTest, HalvesRoundAwayFromZeroInBothDirections) {
    // Red rises 0 to 255, green falls 255 to 0: at f = 0.5 both are x.5.
    EffectHandle* gradient = CreateGradient({0, 255, 0});
    AddRamp(gradient, 1000, {255, 0, 0}, 1.0);
    // Rounding applies to the signed change: red moves by +127.5 → +128, and green by −127.5 →
    // −128, which leaves 127.
    EXPECT_THAT(SingleColorAt(gradient, 500), IsRgb(128, 127, 0));
}

struct PowerCase {
    double power;
    int32_t timeMs;
    RgbColor color;
};

class RampPowerTest : public ::testing::TestWithParam<PowerCase> {};

// One segment of 1000 ms from (0, 50, 200) to (100, 50, 0): red rises,
// green stays, blue falls.
TEST_P(RampPowerTest, EasesWithinRange) {
    const PowerCase& c = GetParam();
    EffectHandle* gradient = CreateGradient({0, 50, 200});
    // At f = 0.5, power 2 gives 0.25, so red is 25 and blue 200 − 50 = 150. Power 0.5 at f = 0.25
    // gives 0.5, like linear at 500 ms. Power −1 at f = 0.5 gives 2, so red reaches 200 and blue
    // −200 clamps to 0. Powers −1000 and −2000 give 2^1000 and 2^2000, and the second overflows to
    // infinity.
    AddRamp(gradient, 1000, {100, 50, 0}, c.power);
    EXPECT_THAT(SingleColorAt(gradient, c.timeMs), IsRgb(c.color.r, c.color.g, c.color.b));
}

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(Powers, RampPowerTest,
                         ::testing::Values(PowerCase{1.0, 500, {50, 50, 100}}, PowerCase{2.0, 500, {25, 50, 150}},
                                           PowerCase{0.5, 250, {50, 50, 100}},
                                           // Power 0 is a step to the ramp's colour from the first millisecond.
                                           PowerCase{0.0, 0, {100, 50, 0}}, PowerCase{0.0, 999, {100, 50, 0}},
                                           // Negative powers overshoot and are clamped.
                                           PowerCase{-1.0, 500, {200, 50, 0}}, PowerCase{-1.0, 250, {255, 50, 0}},
                                           // f = 0 with a negative power is infinite; the unchanged channel
                                           // (0 times infinity) keeps its value.
                                           PowerCase{-1.0, 0, {255, 50, 0}},
                                           // Finite but far beyond int32, and beyond double.
                                           PowerCase{-1000.0, 500, {255, 50, 0}}, PowerCase{-2000.0, 500, {255, 50, 0}},
                                           PowerCase{-kInfinity, 500, {255, 50, 0}},
                                           // Infinity holds the segment's start colour; so does NaN.
                                           PowerCase{kInfinity, 999, {0, 50, 200}}, PowerCase{kNaN, 0, {0, 50, 200}},
                                           PowerCase{kNaN, 500, {0, 50, 200}}),
                         // "PowerMinus1At250", "PowerNaNAt0", "Power0p5At250".
                         [](const ::testing::TestParamInfo<PowerCase>& info) {
                             const double power = info.param.power;
                             // NaN is the only value unequal to itself, so this test catches it
                             // before isinf. isinf is true for either sign; the sign is added
                             // through Minus below.
                             std::string value = power != power      ? "NaN"
                                                 : std::isinf(power) ? "Inf"
                                                                     : std::to_string(std::fabs(power));
                             // std::to_string prints six decimals. Trailing zeros are stripped
                             // back to the point, a bare point is dropped (1.000000 becomes 1,
                             // 1000.000000 becomes 1000), and any other point becomes p, as in
                             // 0p5.
                             if (value.find('.') != std::string::npos) {
                                 value.erase(value.find_last_not_of('0') + 1);
                                 if (value.back() == '.') {
                                     value.pop_back();
                                 } else {
                                     value.replace(value.find('.'), 1, "p");
                                 }
                             }
                             return "Power" + std::string(power < 0 ? "Minus" : "") + value + "At" +
                                    std::to_string(info.param.timeMs);
                         });

TEST(RampedGradientTest, PowerZeroOnTheLastRampIsAStepToItsColour) {
    EffectHandle* gradient = CreateGradient({0, 0, 0});
    AddRamp(gradient, 1000, {255, 0, 100}, 1.0);
    AddRamp(gradient, 500, {0, 0, 0}, 0.0);
    for (const int32_t timeMs : {1000, 1250, 1499}) {
        EXPECT_THAT(SingleColorAt(gradient, timeMs), IsRgb(0, 0, 0)) << "at " << timeMs << " ms";
    }
    // From 1000 ms the last segment shows its end colour at once. 999 ms is still in the first
    // segment, where 255 × 0.999 and 100 × 0.999 round to 255 and 100.
    EXPECT_THAT(SingleColorAt(gradient, 999), IsRgb(255, 0, 100));
}

TEST(RampedGradientTest, ShowsNothingUntilARampWithAPositiveDurationIsAdded) {
    EffectHandle* gradient = CreateGradient({10, 20, 30});
    EXPECT_EQ(TakeFrame(gradient, 0), std::nullopt);
    EXPECT_EQ(TakeFrame(gradient, 5000), std::nullopt);

    for (const int32_t duration : {0, -50, std::numeric_limits<int32_t>::min()}) {
        RgbColor color{300, -4, 12};
        TarvexVaskAddRampToGradientEffect(gradient->effect, duration, &color, 1.0);
        // Non-positive durations, down to INT32_MIN, are refused, yet the colour is still clamped
        // in place.
        EXPECT_THAT(color, IsRgb(255, 0, 12)) << "duration " << duration;
        EXPECT_EQ(TakeFrame(gradient, 0), std::nullopt) << "duration " << duration;
    }

    AddRamp(gradient, 1, {0, 0, 0}, 1.0);
    EXPECT_THAT(SingleColorAt(gradient, 0), IsRgb(10, 20, 30));
    // With one 1 ms ramp the duration is 1, so 1 ms wraps to 0 and both frames show the start
    // colour.
    EXPECT_THAT(SingleColorAt(gradient, 1), IsRgb(10, 20, 30));
}

TEST(RampedGradientTest, RampOfZeroDurationChangesNeitherDurationNorRamps) {
    RampedGradientLighting effect;
    effect.AddStartColor({0, 0, 0});
    effect.AddRamp(1000, {200, 0, 0}, 1.0);
    effect.AddRamp(0, {0, 0, 200}, 1.0);
    EXPECT_EQ(effect.GetDuration(), 1000);
    effect.AddRamp(1000, {0, 200, 0}, 1.0);
    // Were the zero ramp kept, 1500 would lie between it and the green.
    const int32_t ids[] = {1};
    effect.SetLeds(1, ids);
    // 1500 ms is halfway through the green ramp that starts from red (200, 0, 0), giving 100, 100,
    // 0.
    EXPECT_THAT(effect.GetFrame(1500), ElementsAre(LedColor{1, 100, 100, 0}));
}

TEST(RampedGradientTest, RampThatWouldEndPastInt32MaxIsRefused) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    RampedGradientLighting effect;
    effect.AddStartColor({0, 0, 0});
    effect.AddRamp(kMax - 647, {255, 0, 0}, 1.0);
    effect.AddRamp(1000, {0, 255, 0}, 1.0);
    EXPECT_EQ(effect.GetDuration(), kMax - 647);
    effect.AddRamp(kMax, {0, 255, 0}, 1.0);
    // kMax − 647 + 1000 would pass INT32_MAX, so that ramp, and one of length kMax, leave the
    // duration unchanged.
    EXPECT_EQ(effect.GetDuration(), kMax - 647);
    // The timeline may end exactly at the largest time.
    effect.AddRamp(647, {0, 0, 255}, 1.0);
    EXPECT_EQ(effect.GetDuration(), kMax);

    const int32_t ids[] = {1};
    effect.SetLeds(1, ids);
    EXPECT_THAT(effect.GetFrame(kMax - 647), ElementsAre(LedColor{1, 255, 0, 0}));
    // At kMax − 1 the last segment is 646/647 of the way from red to blue, so red rounds to 0 and
    // blue to 255. kMax itself wraps to 0 and shows the black start.
    EXPECT_THAT(effect.GetFrame(kMax - 1), ElementsAre(LedColor{1, 0, 0, 255}));
    EXPECT_THAT(effect.GetFrame(kMax), ElementsAre(LedColor{1, 0, 0, 0}));
}

TEST(RampedGradientTest, ClampTestsTheUpperBoundFirst) {
    EXPECT_EQ(RampedGradientLighting::Clamp(300, 0, 255), 255);
    EXPECT_EQ(RampedGradientLighting::Clamp(-1, 0, 255), 0);
    EXPECT_EQ(RampedGradientLighting::Clamp(17, 0, 255), 17);
    // With the bounds crossed, the upper one wins.
    EXPECT_EQ(RampedGradientLighting::Clamp(5, 10, 0), 0);
}

TEST(RampedGradientTest, ComputeGradientColorIsBlackWithFewerThanTwoRamps) {
    const std::vector<GradientRamp> none;
    const std::vector<GradientRamp> start{{0, {10, 20, 30}, 0.0}};
    EXPECT_THAT(RampedGradientLighting::ComputeGradientColor(none, 0), IsRgb(0, 0, 0));
    // A start entry alone, or nothing, gives the static helper no segment, so it returns black
    // rather than the start colour.
    EXPECT_THAT(RampedGradientLighting::ComputeGradientColor(start, 0), IsRgb(0, 0, 0));
}

}  // namespace
}  // namespace lighting
