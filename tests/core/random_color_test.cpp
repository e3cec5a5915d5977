/*
 * Checks HsvToRgb on fully saturated hues, on partial saturation and value, on grey, and on hues
 * outside 0 to 359. GetRandomColor keeps a shared last hue and steps it by 30 plus the draw modulo
 * 300, all modulo 360, then converts it at full saturation and value. FedRandomDraws or
 * ReplaceRandomDraw set the draws, so the expected hue can be followed step by step.
 * SkipRandomColors must step the hue as many colour calls would. Concurrent callers must lose no
 * step.
 */
#include "core/random_color.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "core/color.h"
#include "support/fed_random_draws.h"
#include "support/rgb.h"

namespace lighting {
namespace {

using test_support::Channels;
using test_support::FedRandomDraws;
using test_support::Rgb;

struct HsvCase {
    int32_t hue;
    int32_t saturation;
    int32_t value;
    RgbColor expected;
};

class HsvToRgbTest : public testing::TestWithParam<HsvCase> {};

// "H30S255V128"; a negative hue as "HMinus1".
std::string HsvCaseName(const testing::TestParamInfo<HsvCase>& info) {
    const HsvCase& c = info.param;
    const std::string hue = c.hue < 0 ? "Minus" + std::to_string(-c.hue) : std::to_string(c.hue);
    return "H" + hue + "S" + std::to_string(c.saturation) + "V" + std::to_string(c.value);
}

TEST_P(HsvToRgbTest, ConvertsInFixedPoint) {
    const HsvCase& c = GetParam();
    EXPECT_EQ(Channels(HsvToRgb(c.hue, c.saturation, c.value)), Channels(c.expected))
        << "hue " << c.hue << ", saturation " << c.saturation << ", value " << c.value;
}

// Hue 15 gives green 64 from 63.75, 30 gives 128 from 127.5, and 359 gives blue 4 from 4.25; these
// match rounding to the nearest value, with halves rounded up.
INSTANTIATE_TEST_SUITE_P(FullColours, HsvToRgbTest,
                         testing::Values(HsvCase{0, 255, 255, {255, 0, 0}}, HsvCase{15, 255, 255, {255, 64, 0}},
                                         HsvCase{30, 255, 255, {255, 128, 0}}, HsvCase{45, 255, 255, {255, 191, 0}},
                                         HsvCase{60, 255, 255, {255, 255, 0}}, HsvCase{90, 255, 255, {128, 255, 0}},
                                         HsvCase{120, 255, 255, {0, 255, 0}}, HsvCase{180, 255, 255, {0, 255, 255}},
                                         HsvCase{200, 255, 255, {0, 170, 255}}, HsvCase{240, 255, 255, {0, 0, 255}},
                                         HsvCase{300, 255, 255, {255, 0, 255}}, HsvCase{330, 255, 255, {255, 0, 128}},
                                         HsvCase{359, 255, 255, {255, 0, 4}}),
                         HsvCaseName);

// Saturation 0 gives grey at the value. A negative hue also gives grey, even at full saturation.
// Hue 390 gives the same colour as 30.
INSTANTIATE_TEST_SUITE_P(PartialAndGrey, HsvToRgbTest,
                         testing::Values(HsvCase{30, 255, 128, {128, 64, 0}}, HsvCase{200, 128, 255, {127, 213, 255}},
                                         HsvCase{0, 0, 200, {200, 200, 200}}, HsvCase{-1, 255, 77, {77, 77, 77}},
                                         HsvCase{390, 255, 255, {255, 128, 0}}),
                         HsvCaseName);

TEST(GetRandomColorTest, StepsTheLastHueByThirtyPlusTheDrawModuloThreeHundred) {
    // The run starts from whatever hue earlier calls left; 1234 % 300 = 34, so the last step is 64
    // degrees.
    const FedRandomDraws draws({0, 299, 600, 1234});
    int32_t hue = LastRandomHue();
    for (const int draw : {0, 299, 600, 1234}) {
        hue = (hue + 30 + draw % 300) % 360;
        EXPECT_EQ(Channels(GetRandomColor()), Channels(HsvToRgb(hue, 255, 255))) << "draw " << draw;
        EXPECT_EQ(LastRandomHue(), hue);
    }
}

// Brings the shared hue to 0. A single step (30 to 329 degrees) reaches 0
// from hues 31 to 330; from the others a half turn comes first.
void WalkHueToZero() {
    std::vector<int> steps;
    int32_t hue = LastRandomHue();
    if (hue < 31 || hue > 330) {
        // A draw of 150 steps the hue by 30 + 150 = 180 degrees.
        steps.push_back(180 - 30);
        hue = (hue + 180) % 360;
    }
    // A draw of 330 - hue steps exactly 360 - hue; for example hue 100 needs draw 230, a step of
    // 260, landing on 360, which is 0.
    steps.push_back(360 - hue - 30);
    // The fed draws last only until this function returns, so they cover just the calls in this
    // loop.
    const FedRandomDraws draws(steps);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        GetRandomColor();
    }
}

TEST(GetRandomColorTest, FromHueZeroDrawsZeroThen299GiveOrangeThenAlmostRed) {
    WalkHueToZero();
    ASSERT_EQ(LastRandomHue(), 0);
    const FedRandomDraws draws({0, 299});
    // From hue 0, draw 0 steps to 30 (255, 128, 0), and draw 299 steps 329 further to 359.
    EXPECT_EQ(Channels(GetRandomColor()), (Rgb{255, 128, 0}));
    EXPECT_EQ(LastRandomHue(), 30);
    EXPECT_EQ(Channels(GetRandomColor()), (Rgb{255, 0, 4}));
    EXPECT_EQ(LastRandomHue(), 359);
}

TEST(GetRandomColorTest, EveryColourHasOneFullAndOneEmptyChannel) {
    for (int i = 0; i < 200; ++i) {
        const RgbColor c = GetRandomColor();
        const int32_t high = std::max({c.r, c.g, c.b});
        const int32_t low = std::min({c.r, c.g, c.b});
        // GetRandomColor uses full saturation and value, so whatever the drawn hue, one channel is
        // 255 and one is 0.
        EXPECT_EQ(high, 255);
        EXPECT_EQ(low, 0);
    }
}

TEST(SkipRandomColorsTest, MakesTheDrawsOfAsManyColoursAndLeavesTheSameHue) {
    for (const int32_t count : {0, 1, 7, 1000}) {
        std::vector<int> made;
        // ReplaceRandomDraw returns the draw it displaced; it is put back right after the skip, so
        // the recorded draws are exactly the ones SkipRandomColors made (0, 37, 74 and so on,
        // modulo 1000).
        const RandomDraw previous = ReplaceRandomDraw([&made] {
            made.push_back(static_cast<int>(made.size() * 37 % 1000));
            return made.back();
        });
        const int32_t start = LastRandomHue();
        SkipRandomColors(count);
        ReplaceRandomDraw(previous);
        // A count of 0 must make no draw, and n colours must make n draws.
        ASSERT_EQ(made.size(), static_cast<std::size_t>(count));
        int32_t hue = start;
        for (const int draw : made) {
            hue = (hue + 30 + draw % 300) % 360;
        }
        EXPECT_EQ(LastRandomHue(), hue) << count << " colours";
    }
}

TEST(GetRandomColorTest, ConcurrentCallersLoseNoStep) {
    // Every draw is 0, so every call steps the hue by exactly 30: after
    // 12 * k calls from any threads the hue is back where it started.
    const FedRandomDraws draws({0});
    const int32_t start = LastRandomHue();
    constexpr int kThreads = 4;
    constexpr int kCallsPerThread = 12 * 250;
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([] {
            for (int k = 0; k < kCallsPerThread; ++k) {
                GetRandomColor();
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // Twelve steps of 30 make one turn, and 4 × 3000 = 12000 calls make 1000 turns; a lost update
    // would leave the hue off by a multiple of 30.
    EXPECT_EQ(LastRandomHue(), start);
}

}  // namespace
}  // namespace lighting
