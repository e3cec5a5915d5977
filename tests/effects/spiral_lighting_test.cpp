/*
 * Checks the spiral rainbow effect in two ways: through the exported create call over a shared
 * layout broadcast, and directly on a SpiralLighting that owns its layout. The exported tests
 * broadcast positions with OrvoVaskSetLedPositions, create the effect, then read frames through
 * TakeFrame as per-LED colour maps. Those maps are compared to test the period set by speed and
 * the sense of turn set by direction. The fixture sets transitions, duration, direction, LEDs and
 * positions on the spiral and calls GetFrame itself. That lets geometry cases run without the
 * exported layer: rounded points, repeated centre records, default group placement and NaN
 * positions. One test recomputes every LED's expected colour from its angle round the centre plus
 * the phase.
 */
#include "effects/spiral_lighting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include "OrvoVask.h"
#include "core/led_geometry.h"
#include "effects/rainbow_transitions.h"
#include "effects/wave_test_layouts.h"

namespace lighting {
namespace {

using test_support::Channels;
using test_support::ColorsOfEachLed;
using test_support::kRed;
using test_support::Rgb;
using test_support::Square;

// The rainbow at a quarter and at three quarters of the way round.
constexpr Rgb kQuarterTurn{255, 223, 0};
constexpr Rgb kThreeQuarterTurn{88, 0, 161};

// Around the centre LEDs 31 and 43 (mean (50, 50)): LED 1 to the right,
// 2 above, 3 to the left, 4 below.
const test_support::Layout& Compass() {
    static const test_support::Layout compass({Square(31, 50, 45), Square(43, 50, 55), Square(1, 90, 50),
                                               Square(2, 50, 10), Square(3, 10, 50), Square(4, 50, 90)});
    return compass;
}

const std::vector<int32_t> kCompassIds = {1, 2, 3, 4, 31, 43};

// A missing frame becomes an empty map here, so it compares equal to a frame with no records.
std::map<int32_t, Rgb> Colors(const EffectHandle* handle, int32_t timeMs) {
    const auto records = test_support::TakeFrame(handle, timeMs);
    return records ? ColorsOfEachLed(*records) : std::map<int32_t, Rgb>{};
}

const EffectHandle* CreateCompassSpiral(int32_t speed, int32_t direction) {
    OrvoVaskSetLedPositions(&Compass().block);
    // The count is the id vector's size, six, so both centre LEDs 31 and 43 are in the effect
    // along with the four compass LEDs.
    return OrvoVaskCreateSpiralRainbowEffect(static_cast<int32_t>(kCompassIds.size()), kCompassIds.data(), speed,
                                             direction);
}

TEST(SpiralLightingTest, SpeedSetsThePeriodOfOneTurn) {
    struct Case {
        int32_t speed;
        int32_t periodMs;
    };
    // Speeds 0, 1 and 2 expect periods of 3000, 2000 and 1000 ms; 7 and -1 are out of that range
    // and expect speed 1's 2000 ms.
    const Case cases[] = {{0, 3000}, {1, 2000}, {2, 1000}, {7, 2000}, {-1, 2000}};
    for (const Case& c : cases) {
        const EffectHandle* spiral = CreateCompassSpiral(c.speed, 0);
        ASSERT_NE(spiral, nullptr);
        const std::map<int32_t, Rgb> start = Colors(spiral, 0);
        ASSERT_EQ(start.size(), 6u);
        EXPECT_EQ(Colors(spiral, c.periodMs), start) << "speed " << c.speed;
        // Seven periods plus 123 ms must match 123 ms, so the pattern keeps looping rather than
        // matching only once.
        EXPECT_EQ(Colors(spiral, 7 * c.periodMs + 123), Colors(spiral, 123)) << "speed " << c.speed;
        // The half and third period frames must differ from the start, so a true period of half or
        // a third of the expected one would fail.
        EXPECT_NE(Colors(spiral, c.periodMs / 2), start) << "speed " << c.speed;
        EXPECT_NE(Colors(spiral, c.periodMs / 3), start) << "speed " << c.speed;
    }
}

TEST(SpiralLightingTest, DirectionZeroTurnsClockwise) {
    struct Case {
        int32_t direction;
        bool clockwise;
    };
    // Only direction 0 is clockwise; 1, 2 and the out-of-range -1 all expect the anticlockwise
    // colours.
    const Case cases[] = {{0, true}, {1, false}, {2, false}, {-1, false}};
    for (const Case& c : cases) {
        const EffectHandle* spiral = CreateCompassSpiral(1, c.direction);
        ASSERT_NE(spiral, nullptr);
        const std::map<int32_t, Rgb> start = Colors(spiral, 0);
        // LED 1 lies level with and right of the centre (50, 50), so it shows the start colour,
        // red, whichever way the spiral turns.
        EXPECT_EQ(start.at(1), kRed) << "direction " << c.direction;
        // LED 2 at (50, 10) is straight above the centre; clockwise it expects the colour a
        // quarter of the way round, otherwise the one at three quarters.
        EXPECT_EQ(start.at(2), c.clockwise ? kQuarterTurn : kThreeQuarterTurn) << "direction " << c.direction;
        // A quarter period later the colour from the top has moved a
        // quarter turn: to the right clockwise, to the left otherwise.
        EXPECT_EQ(Colors(spiral, 500).at(c.clockwise ? 1 : 3), start.at(2)) << "direction " << c.direction;
    }
}

TEST(SpiralLightingTest, KeyframesAddedLaterShowAtOnce) {
    const EffectHandle* spiral = CreateCompassSpiral(1, 0);
    ASSERT_NE(spiral, nullptr);
    RgbColor white{255, 255, 255};
    // The white keyframe goes in after creation, and the very next frame must already use it.
    OrvoVaskAddPointToEffect(spiral->effect, 0.25, &white);
    // LED 2 sits exactly a quarter turn round.
    EXPECT_EQ(Colors(spiral, 0).at(2), (Rgb{255, 255, 255}));
}

TEST(SpiralLightingTest, RejectsMissingLedsAndWaitsForPositions) {
    const int32_t ids[] = {1};
    // A zero count and a null id array both yield nullptr, while a handle made with no positions
    // is valid but gives empty frames until a layout arrives.
    EXPECT_EQ(OrvoVaskCreateSpiralRainbowEffect(0, ids, 1, 0), nullptr);
    EXPECT_EQ(OrvoVaskCreateSpiralRainbowEffect(1, nullptr, 1, 0), nullptr);
    OrvoVaskSetLedPositions(nullptr);
    const EffectHandle* spiral = OrvoVaskCreateSpiralRainbowEffect(1, ids, 1, 0);
    ASSERT_NE(spiral, nullptr);
    EXPECT_TRUE(Colors(spiral, 0).empty());
    OrvoVaskSetLedPositions(&Compass().block);
    EXPECT_EQ(Colors(spiral, 0).size(), 1u);
}

// A spiral over a layout it owns, turning clockwise once a second.
class SpiralGeometryTest : public ::testing::Test {
protected:
    // block_ points into layout_'s storage, so layout_ must not reallocate while the spiral holds
    // &block_; with a duration of 1000 ms the phase at time t is t / 1000.
    void Place(std::vector<LedPosition> layout, std::vector<int32_t> ids) {
        layout_ = std::move(layout);
        block_ = LedPositions{static_cast<int32_t>(layout_.size()), layout_.data()};
        spiral_.SetTransitions(BuildRainbowTransitions());
        spiral_.SetDuration(1000);
        spiral_.SetClockwise(true);
        spiral_.SetLeds(static_cast<int32_t>(ids.size()), ids.data());
        spiral_.SetLedPositions(&block_);
    }

    std::map<int32_t, Rgb> Colors(int32_t timeMs) { return ColorsOfEachLed(spiral_.GetFrame(timeMs)); }

    std::vector<LedPosition> layout_;
    // Empty, with a null record pointer, until Place fills it.
    LedPositions block_{0, nullptr};
    SpiralLighting spiral_;
};

TEST_F(SpiralGeometryTest, PointsAndCentreAreRoundedHalvesAwayFromZero) {
    // LED 99 puts the layout's corner at (0, 0). LEDs 31 and 43 round to
    // (10, 21) and (11, 31), so the centre is (10.5, 26); LED 5 rounds to
    // (31, 26), straight to its right. Unrounded it would sit below.
    Place({Square(99, 0, 0, 2), Square(31, 10.4, 20.5), Square(43, 10.6, 30.5), Square(5, 30.5, 26)}, {5, 31, 43});
    // Red is the colour at turn position 0, which LED 5 only gets when it is exactly level with
    // the rounded centre.
    EXPECT_EQ(Colors(0).at(5), kRed);
}

TEST_F(SpiralGeometryTest, EveryRecordOfACentreLedCountsTowardsTheCentre) {
    // LED 31 twice, at (10, 21) and (10, 41): with LED 43 at (11, 31) the
    // centre is at y 31, level with LED 5.
    Place({Square(99, 0, 0, 2), Square(31, 10, 21), Square(43, 11, 31), Square(31, 10, 41), Square(5, 40, 31)},
          {5, 31, 43});
    const std::map<int32_t, Rgb> colors = Colors(0);
    // The map is keyed by id, so LED 31's two records collapse into one entry and the three ids
    // give size 3.
    EXPECT_EQ(colors.size(), 3u);
    EXPECT_EQ(colors.at(5), kRed);
}

TEST_F(SpiralGeometryTest, WithoutCentreLedsTheColoursTurnAroundTheLayoutCorner) {
    // The corner is (0, 0); LED 2 lies straight below it, a quarter turn
    // clockwise from the right: the colour at 0.75.
    Place({Square(1, 0, 0, 2), Square(2, 0, 50)}, {1, 2});
    EXPECT_EQ(Colors(0).at(2), kThreeQuarterTurn);
}

TEST_F(SpiralGeometryTest, GroupDefaultsPlaceLedsTheHostDoesNot) {
    // The layout is empty, yet LEDs 160 and 161 must still appear with default positions, while
    // 500 gets none and is left out of the frame.
    Place({}, {160, 161, 500});
    const std::map<int32_t, Rgb> colors = Colors(0);
    EXPECT_EQ(colors.size(), 2u);
    EXPECT_TRUE(colors.contains(160));
    EXPECT_TRUE(colors.contains(161));
}

TEST_F(SpiralGeometryTest, EveryLedTakesTheColourOfItsOwnLookupInLayoutOrder) {
    // 720 LEDs round the centre (50, 50) on integer points, ids in no
    // order, several on each keyframe's edge and on the turn's seam.
    std::vector<LedPosition> layout{Square(31, 50, 50), Square(43, 50, 50)};
    std::vector<int32_t> ids{31, 43};
    for (int32_t i = 0; i < 720; ++i) {
        const double radians = i * 6.283185307179586 / 720.0;
        // 397 is prime and shares no factor with 720, so i * 397 % 720 hits each of 0..719 once
        // and the ids 1000..1719 are each used once, scrambled.
        const int32_t id = 1000 + (i * 397) % 720;
        layout.push_back(Square(id, 50 + std::round(40 * std::cos(radians)), 50 + std::round(40 * std::sin(radians))));
        ids.push_back(id);
    }
    Place(layout, ids);
    const Point center{50.0, 50.0};
    for (const bool clockwise : {true, false}) {
        spiral_.SetClockwise(clockwise);
        for (int32_t t = 0; t < 1000; t += 37) {
            const double phase = static_cast<double>(t) / 1000.0;
            const std::vector<LedColor> frame = spiral_.GetFrame(t);
            // One record per layout record, centre LEDs included, in layout order, which the id
            // check below relies on.
            ASSERT_EQ(frame.size(), layout.size());
            for (std::size_t i = 0; i < layout.size(); ++i) {
                const LedPosition& led = layout[i];
                const double turn = ComputeDirectionAngle(center, GetLedCenter(led)) / 360.0;
                double d = (clockwise ? turn : -turn) + phase;
                // The sum of turn and phase is wrapped once by adding or subtracting one; for
                // example turn 0.75 at t 370 clockwise gives 1.12, which becomes 0.12.
                d = d >= 1.0 ? d - 1.0 : d < 0.0 ? d + 1.0 : d;
                // Expected colour is the transitions' premultiplied RGB at that position, the same
                // lookup each frame record must match exactly.
                const RgbColor expected = spiral_.GetTransitions().GetColorAt(d).GetPremultipliedRgb();
                ASSERT_EQ(frame[i].ledId, led.ledId);
                ASSERT_EQ(Channels(frame[i]), Channels(expected)) << "LED " << led.ledId << " t " << t;
            }
        }
    }
}

TEST_F(SpiralGeometryTest, LosingThePositionsOrTheLedsEmptiesTheFrame) {
    Place({Square(31, 50, 45), Square(43, 50, 55), Square(1, 90, 50), Square(2, 50, 10)}, {1, 2, 31, 43});
    ASSERT_EQ(spiral_.GetFrame(0).size(), 4u);
    // Clearing positions empties the frame; after restoring them, narrowing the LEDs to {2} must
    // give a one-record frame.
    spiral_.SetLedPositions(nullptr);
    EXPECT_TRUE(spiral_.GetFrame(0).empty());
    spiral_.SetLedPositions(&block_);
    const int32_t one[] = {2};
    spiral_.SetLeds(1, one);
    EXPECT_EQ(spiral_.GetFrame(0).size(), 1u);
}

TEST_F(SpiralGeometryTest, LedsWithoutADirectionTakeTheColourOfNoKeyframe) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    // The test expects a NaN x on centre LED 31 to leave all three LEDs, not only LED 31, with
    // zero channels at 250 ms.
    Place({Square(31, kNaN, 50), Square(43, 50, 55), Square(1, 90, 50)}, {1, 31, 43});
    const std::vector<LedColor> frame = spiral_.GetFrame(250);
    ASSERT_EQ(frame.size(), 3u);
    for (const LedColor& record : frame) {
        EXPECT_EQ(Channels(record), (Rgb{0, 0, 0})) << "LED " << record.ledId;
    }
}

}  // namespace
}  // namespace lighting
