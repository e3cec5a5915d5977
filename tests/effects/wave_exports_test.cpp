/*
 * Checks the exported wave and rainbow wave creators over an eight-LED row and a few custom
 * layouts. CreateRowWave passes width and speed in LED units and adds red-to-blue keyframes.
 * Frames are read either as per-LED colour maps or as record counts, with SIZE_MAX for a missing
 * frame so it never equals a real count. The cases cover positions that arrive late, angle
 * normalisation, looping and repeat counts, and NaN inputs. ConvertWaveArguments is tested for
 * clamping, and the rainbow wave for band width, speed and direction.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include "OrvoVask.h"
#include "effects/wave_arguments.h"
#include "effects/wave_test_layouts.h"

namespace lighting {
namespace {

using test_support::ColorsOfEachLed;
using test_support::kBlack;
using test_support::kBlue;
using test_support::kMiddle;
using test_support::kQuarter;
using test_support::kRed;
using test_support::kThreeQuarters;
using test_support::Rgb;
using test_support::Square;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

const test_support::Layout& Row() {
    static const test_support::Layout row(test_support::Row(8));
    return row;
}

const LedPositions* RowBlock() { return &Row().block; }

const std::vector<int32_t>& RowIds() {
    static const std::vector<int32_t> ids = test_support::IdsOf(Row().records);
    return ids;
}

std::map<int32_t, Rgb> Colors(const EffectHandle* handle, int32_t timeMs) {
    const auto records = test_support::TakeFrame(handle, timeMs);
    return records ? ColorsOfEachLed(*records) : std::map<int32_t, Rgb>{};
}

std::size_t CountAt(const EffectHandle* handle, int32_t timeMs) {
    const auto records = test_support::TakeFrame(handle, timeMs);
    // SIZE_MAX marks a missing frame, so it never matches an expected count such as 0.
    return records ? records->size() : SIZE_MAX;
}

// Over the row: 2 LED units wide, 10 LED units per second, so the front
// is at t / 10 host units.
EffectHandle* CreateRowWave(int32_t seconds, int32_t angle, int32_t centered, int32_t repeatCount) {
    EffectHandle* handle =
        OrvoVaskCreateWaveEffect(8, RowIds().data(), 2.0, 10.0, seconds, angle, centered, repeatCount);
    if (handle != nullptr) {
        test_support::AddRedToBlue(handle->effect);
    }
    return handle;
}

TEST(WaveEffectExportsTest, RejectMissingLeds) {
    const int32_t ids[] = {1};
    EXPECT_EQ(OrvoVaskCreateWaveEffect(0, ids, 1, 1, 1, 0, 0, 0), nullptr);
    EXPECT_EQ(OrvoVaskCreateWaveEffect(1, nullptr, 1, 1, 1, 0, 0, 0), nullptr);
    EXPECT_EQ(OrvoVaskCreateRainbowWaveEffect(-1, ids, 1, 1), nullptr);
    EXPECT_EQ(OrvoVaskCreateRainbowWaveEffect(1, nullptr, 1, 1), nullptr);
}

TEST(WaveEffectExportsTest, WaveCreatedBeforePositionsIsBuiltByTheFirstBroadcast) {
    OrvoVaskSetLedPositions(nullptr);
    const EffectHandle* wave = CreateRowWave(10, 0, 1, 0);
    ASSERT_NE(wave, nullptr);
    // Zero rather than SIZE_MAX: before positions the effect still returns a frame, just an empty
    // one.
    EXPECT_EQ(CountAt(wave, 300), 0u);
    OrvoVaskSetLedPositions(RowBlock());
    // Centred: the band runs both ways from the middle of the row.
    EXPECT_EQ(Colors(wave, 300), (std::map<int32_t, Rgb>{{1, kBlack},
                                                         {2, kQuarter},
                                                         {3, kThreeQuarters},
                                                         {4, kBlack},
                                                         {5, kBlack},
                                                         {6, kThreeQuarters},
                                                         {7, kQuarter},
                                                         {8, kBlack}}));
}

TEST(WaveEffectExportsTest, WaveWithoutKeyframesOrPlacedLedsShowsNothing) {
    OrvoVaskSetLedPositions(RowBlock());
    const EffectHandle* black = OrvoVaskCreateWaveEffect(8, RowIds().data(), 2.0, 10.0, 10, 0, 0, 0);
    ASSERT_NE(black, nullptr);
    // Without keyframes every reported LED is black.
    for (const auto& [id, rgb] : Colors(black, 0)) {
        EXPECT_EQ(rgb, kBlack) << "LED " << id;
    }
    const int32_t unplaced[] = {500, 501};
    const EffectHandle* none = OrvoVaskCreateWaveEffect(2, unplaced, 2.0, 10.0, 10, 0, 0, 0);
    ASSERT_NE(none, nullptr);
    // Ids 500 and 501 have no place in the row, so their frame holds no records.
    EXPECT_EQ(CountAt(none, 0), 0u);
}

TEST(WaveEffectExportsTest, AngleIsTakenModulo360AndNormalised) {
    static const test_support::Layout column([] {
        std::vector<LedPosition> records;
        for (int32_t i = 0; i < 8; ++i) {
            records.push_back(Square(i + 1, 5, 5 + 10.0 * i));
        }
        return records;
    }());
    OrvoVaskSetLedPositions(&column.block);
    struct Case {
        int32_t angle;
        int32_t startLed;
        int32_t farLed;
    };
    // LED 1 is at the top.
    const Case cases[] = {{270, 1, 8}, {-90, 1, 8}, {-450, 1, 8}, {90, 8, 1}, {450, 8, 1}, {-270, 8, 1}};
    for (const Case& c : cases) {
        const EffectHandle* wave = CreateRowWave(10, c.angle, 0, 0);
        ASSERT_NE(wave, nullptr);
        const std::map<int32_t, Rgb> colors = Colors(wave, 0);
        EXPECT_EQ(colors.at(c.startLed), kRed) << "angle " << c.angle;
        EXPECT_EQ(colors.at(c.farLed), kBlack) << "angle " << c.angle;
    }
}

TEST(WaveEffectExportsTest, WaveLoopsEveryDurationAndRunsEmptyBetween) {
    OrvoVaskSetLedPositions(RowBlock());
    const EffectHandle* wave = CreateRowWave(2, 0, 0, 0);
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(Colors(wave, 300).at(3), kMiddle);
    // The back passes the diagonal of 70 at 910: a frame of count 0.
    EXPECT_EQ(CountAt(wave, 910), 0u);
    EXPECT_EQ(Colors(wave, 2300), Colors(wave, 300));
}

TEST(WaveEffectExportsTest, RepeatCountStopsTheWave) {
    OrvoVaskSetLedPositions(RowBlock());
    const EffectHandle* wave = CreateRowWave(1, 0, 0, 2);
    ASSERT_NE(wave, nullptr);
    // With a 1 s duration and repeat count 2, t 2000 still matches t 0, but 2001 and even
    // INT32_MAX must give empty frames.
    EXPECT_EQ(Colors(wave, 2000), Colors(wave, 0));
    EXPECT_EQ(CountAt(wave, 2001), 0u);
    EXPECT_EQ(CountAt(wave, INT32_MAX), 0u);
}

TEST(WaveEffectExportsTest, NotANumberWidthAndSpeedGiveAStillBandOfWidthZero) {
    OrvoVaskSetLedPositions(RowBlock());
    const EffectHandle* wave = OrvoVaskCreateWaveEffect(8, RowIds().data(), kNaN, kNaN, 1, 0, 0, 0);
    ASSERT_NE(wave, nullptr);
    test_support::AddRedToBlue(wave->effect);
    // NaN width and speed become 0 tenths, so the band never moves, yet all eight LEDs still
    // report at 0 and 900 ms.
    EXPECT_EQ(CountAt(wave, 0), 8u);
    EXPECT_EQ(CountAt(wave, 900), 8u);
}

TEST(WaveArgumentsTest, ConvertsToTenthsAndMillisecondsWithoutOverflow) {
    struct Case {
        double width;
        double speed;
        int32_t seconds;
        int32_t repeatCount;
        WaveArguments expected;
    };
    // Tenths truncate (2.5 gives 25, 0.15 gives 1); negatives and NaN become 0; infinity and 1e10
    // clamp to INT32_MAX; 2147484 s exceeds INT32_MAX ms and clamps, but 2147483 s gives
    // 2147483000 exactly.
    const Case cases[] = {
        {2.5, 1.25, 3, 2, {25, 12, 3000, 2}},
        {0.7, 0.15, 0, 0, {7, 1, 0, 0}},
        {-1.0, -0.5, -1, -1, {0, 0, 0, 0}},
        {kNaN, kNaN, 1, 0, {0, 0, 1000, 0}},
        {kInf, 1e10, 2147484, 0, {INT32_MAX, INT32_MAX, INT32_MAX, 0}},
        {-kInf, -kInf, INT32_MIN, INT32_MIN, {0, 0, 0, 0}},
        {3e8, 0, 2147483, INT32_MAX, {INT32_MAX, 0, 2147483000, INT32_MAX}},
    };
    for (const Case& c : cases) {
        const WaveArguments got = ConvertWaveArguments(c.width, c.speed, c.seconds, c.repeatCount);
        EXPECT_EQ(got.widthTenths, c.expected.widthTenths) << c.width;
        EXPECT_EQ(got.speedTenths, c.expected.speedTenths) << c.speed;
        EXPECT_EQ(got.durationMs, c.expected.durationMs) << c.seconds;
        EXPECT_EQ(got.repeatCount, c.expected.repeatCount) << c.repeatCount;
    }
}

TEST(RainbowWaveEffectExportsTest, RepeatsEveryThirtyLedUnits) {
    // LED unit 10, so the band is 300 wide; the LEDs are at distances 0,
    // 150, 300 and 600.
    static const test_support::Layout wide({Square(1, 5, 5), Square(2, 155, 5), Square(3, 305, 5), Square(4, 605, 5)});
    OrvoVaskSetLedPositions(&wide.block);
    const int32_t ids[] = {1, 2, 3, 4};
    const EffectHandle* rainbow = OrvoVaskCreateRainbowWaveEffect(4, ids, 1, 1);
    ASSERT_NE(rainbow, nullptr);
    const std::map<int32_t, Rgb> colors = Colors(rainbow, 0);
    EXPECT_EQ(colors.at(1), kRed);
    EXPECT_NE(colors.at(2), kRed);
    EXPECT_EQ(colors.at(3), kRed);
    EXPECT_EQ(colors.at(4), kRed);
    // Unlike the wave, the rainbow never runs out: all four LEDs still report at huge times.
    EXPECT_EQ(CountAt(rainbow, 1000000), 4u);
    EXPECT_EQ(CountAt(rainbow, INT32_MAX), 4u);
}

TEST(RainbowWaveEffectExportsTest, SpeedSetsHowFastThePatternScrolls) {
    // The front moves 50, 90 or 130 host units a second, so after 6, 10 or
    // 30 s it has moved a whole number of 300-wide bands and the LED at the
    // origin is red again; halfway it shows the middle of the rainbow.
    OrvoVaskSetLedPositions(RowBlock());
    struct Case {
        int32_t speed;
        int32_t redAgainMs;
    };
    // 6 s × 50 = 300 is one band, 10 s × 90 = 900 is three, and 30 s × 130 = 3900 is thirteen;
    // speeds 7 and -1 are out of range and behave like 1.
    const Case cases[] = {{0, 6000}, {1, 10000}, {2, 30000}, {7, 10000}, {-1, 10000}};
    Rgb halfway{};
    for (const Case& c : cases) {
        const EffectHandle* rainbow = OrvoVaskCreateRainbowWaveEffect(8, RowIds().data(), c.speed, 1);
        ASSERT_NE(rainbow, nullptr);
        EXPECT_EQ(Colors(rainbow, c.redAgainMs).at(1), kRed) << "speed " << c.speed;
        const Rgb half = Colors(rainbow, c.redAgainMs / 2).at(1);
        EXPECT_NE(half, kRed) << "speed " << c.speed;
        if (c.speed == 0) {
            halfway = half;
        }
        // Each halfway time is an odd number of half bands (150, 450, 1950), so every speed must
        // show speed 0's halfway colour.
        EXPECT_EQ(half, halfway) << "speed " << c.speed;
    }
}

TEST(RainbowWaveEffectExportsTest, DirectionPicksTheStartingEdge) {
    OrvoVaskSetLedPositions(RowBlock());
    struct Case {
        int32_t direction;
        bool leftRed;
        bool rightRed;
    };
    // Vertical travel over a row puts every LED at distance 0.
    const Case cases[] = {{0, false, true}, {1, true, false}, {2, true, true}, {3, true, true}, {9, true, false}};
    for (const Case& c : cases) {
        const EffectHandle* rainbow = OrvoVaskCreateRainbowWaveEffect(8, RowIds().data(), 1, c.direction);
        ASSERT_NE(rainbow, nullptr);
        const std::map<int32_t, Rgb> colors = Colors(rainbow, 0);
        EXPECT_EQ(colors.at(1) == kRed, c.leftRed) << "direction " << c.direction;
        EXPECT_EQ(colors.at(8) == kRed, c.rightRed) << "direction " << c.direction;
    }
}

}  // namespace
}  // namespace lighting
