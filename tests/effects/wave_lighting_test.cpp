#include "effects/wave_lighting.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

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
using test_support::Row;
using test_support::Square;

constexpr int32_t kMode1 = WaveModeBits(WaveMode::LeadingBand);
constexpr int32_t kMode3 = WaveModeBits(WaveMode::LeadingBand, WaveMode::RepeatBehind);
constexpr int32_t kMode5 = WaveModeBits(WaveMode::LeadingBand, WaveMode::RepeatAhead);
constexpr int32_t kMode7 = WaveModeBits(WaveMode::LeadingBand, WaveMode::RepeatBehind, WaveMode::RepeatAhead);

// A wave over a layout it owns. The default layout is a row of eight LEDs
// at distances 0, 10, ..., 70 from the origin at angle 0, with an LED unit
// of 10 and a diagonal of 70. Width 20 tenths and speed 100 tenths per
// second give a band 20 wide whose front is at t / 10.
class WaveLightingTest : public ::testing::Test {
protected:
    void Place(std::vector<LedPosition> layout, std::vector<int32_t> ids) {
        layout_ = std::move(layout);
        block_ = LedPositions{static_cast<int32_t>(layout_.size()), layout_.data()};
        wave_.SetLeds(static_cast<int32_t>(ids.size()), ids.data());
        wave_.SetLedPositions(&block_);
    }

    void PlaceRow(int32_t mode, bool centered = false) {
        wave_.SetTransitions(test_support::RedToBlue());
        wave_.SetWidth(20);
        wave_.SetSpeed(100);
        wave_.SetMode(mode);
        wave_.SetCentered(centered);
        wave_.SetAngle(0);
        const std::vector<LedPosition> row = Row(8);
        Place(row, test_support::IdsOf(row));
    }

    std::map<int32_t, Rgb> Colors(int32_t timeMs) { return ColorsOfEachLed(wave_.GetFrame(timeMs)); }

    std::vector<LedPosition> layout_;
    LedPositions block_{0, nullptr};
    WaveLighting wave_;
};

TEST_F(WaveLightingTest, ModesLightTheLeadingBandAndItsRepeats) {
    // At t = 300 the front is at 30 and the back at 10.
    struct Case {
        int32_t mode;
        std::map<int32_t, Rgb> colors;
    };
    const Case cases[] = {
        {kMode1,
         {{1, kBlack}, {2, kBlue}, {3, kMiddle}, {4, kRed}, {5, kBlack}, {6, kBlack}, {7, kBlack}, {8, kBlack}}},
        {kMode3,
         {{1, kMiddle}, {2, kBlue}, {3, kMiddle}, {4, kRed}, {5, kBlack}, {6, kBlack}, {7, kBlack}, {8, kBlack}}},
        {kMode5, {{1, kBlack}, {2, kBlue}, {3, kMiddle}, {4, kRed}, {5, kMiddle}, {6, kRed}, {7, kMiddle}, {8, kRed}}},
        {kMode7, {{1, kMiddle}, {2, kBlue}, {3, kMiddle}, {4, kRed}, {5, kMiddle}, {6, kRed}, {7, kMiddle}, {8, kRed}}},
        {WaveModeBits(WaveMode::RepeatBehind, WaveMode::RepeatAhead),
         {{1, kBlack}, {2, kBlack}, {3, kBlack}, {4, kBlack}, {5, kBlack}, {6, kBlack}, {7, kBlack}, {8, kBlack}}},
    };
    for (const Case& c : cases) {
        PlaceRow(c.mode);
        EXPECT_EQ(Colors(300), c.colors) << "mode " << c.mode;
    }
}

TEST_F(WaveLightingTest, AtTimeZeroOnlyTheOriginShowsTheFront) {
    PlaceRow(kMode1);
    const std::map<int32_t, Rgb> colors = Colors(0);
    EXPECT_EQ(colors.at(1), kRed);
    for (int32_t id = 2; id <= 8; ++id) {
        EXPECT_EQ(colors.at(id), kBlack) << "LED " << id;
    }
}

TEST_F(WaveLightingTest, FramesRunEmptyOnceTheBandLeavesUnlessItRepeatsBehind) {
    // The back reaches the diagonal of 70 at t = 900 and passes it at 910.
    struct Case {
        int32_t mode;
        bool emptyAfter;
    };
    const Case cases[] = {
        {kMode1, true}, {kMode3, false}, {kMode5, true}, {kMode7, false}, {WaveModeBits(WaveMode::RepeatBehind), true}};
    for (const Case& c : cases) {
        PlaceRow(c.mode);
        EXPECT_EQ(wave_.GetFrame(900).size(), 8u) << "mode " << c.mode;
        EXPECT_EQ(wave_.GetFrame(910).empty(), c.emptyAfter) << "mode " << c.mode;
    }
}

TEST_F(WaveLightingTest, RepeatBehindAloneReachesNoFurtherThanTheLeadingBandsBack) {
    // Centred: distances -35, -25, ..., 35. At t = 100 the front is at 10
    // and the back at -10, so every repeated pair ends past the back.
    PlaceRow(kMode3, true);
    std::map<int32_t, Rgb> colors = Colors(100);
    EXPECT_EQ(colors.at(3), kBlack);
    EXPECT_EQ(colors.at(4), kQuarter);
    EXPECT_EQ(colors.at(5), kQuarter);
    PlaceRow(kMode7, true);
    colors = Colors(100);
    EXPECT_EQ(colors.at(3), kThreeQuarters);
}

TEST_F(WaveLightingTest, CentredWaveMirrorsTheBandAcrossTheCentroid) {
    PlaceRow(kMode1, true);
    EXPECT_EQ(Colors(300), (std::map<int32_t, Rgb>{{1, kBlack},
                                                   {2, kQuarter},
                                                   {3, kThreeQuarters},
                                                   {4, kBlack},
                                                   {5, kBlack},
                                                   {6, kThreeQuarters},
                                                   {7, kQuarter},
                                                   {8, kBlack}}));
}

// Set one by one on a placed wave, the centring would wait for the next
// rebuild; Configure applies it with the angle, so the wave mirrors across
// the centroid at once, as one centred from the start does.
TEST_F(WaveLightingTest, ConfigureOnAPlacedWaveTakesTheCentringAtOnce) {
    PlaceRow(kMode1, true);
    const std::map<int32_t, Rgb> centred = Colors(300);
    PlaceRow(kMode1, false);
    ASSERT_NE(Colors(300), centred);
    wave_.Configure({.widthTenths = 20, .speedTenthsPerSecond = 100, .angle = 0, .centered = true});
    EXPECT_EQ(Colors(300), centred);
    EXPECT_TRUE(wave_.IsCentered());
}

// The angle is turned into [0, 360) whatever its sign, and the origin
// follows it: 360 and more never keep an earlier origin.
TEST_F(WaveLightingTest, ConfigureTurnsEveryAngleIntoOneTurn) {
    struct Case {
        int32_t given;
        int32_t stored;
    };
    const Case cases[] = {{400, 40}, {360, 0}, {-450, 270}, {180, 180}, {INT32_MAX, 127}, {INT32_MIN, 232}};
    for (const Case& c : cases) {
        wave_.Configure({.angle = c.given});
        EXPECT_EQ(wave_.GetAngle(), c.stored) << c.given;
    }
    PlaceRow(kMode1);
    wave_.Configure({.widthTenths = 20, .speedTenthsPerSecond = 100, .angle = 540});
    const std::map<int32_t, Rgb> viaConfigure = Colors(300);
    PlaceRow(kMode1);
    wave_.SetAngle(180);
    EXPECT_EQ(viaConfigure, Colors(300));
}

// A frame colours each whole distance once and hands the colour to every
// LED at that distance. Distances 0, 64 and 128 meet in that table, 32
// does not; the next frame must not see this frame's colours.
TEST_F(WaveLightingTest, LedsAtOtherDistancesKeepTheirOwnColours) {
    wave_.SetTransitions(test_support::RedToBlue());
    // A band 256 wide, its front at t / 10.
    wave_.SetWidth(256);
    wave_.SetSpeed(100);
    wave_.SetAngle(0);
    Place({Square(1, 5.0, 5.0), Square(2, 37.0, 5.0), Square(3, 69.0, 5.0), Square(4, 133.0, 5.0)}, {1, 2, 3, 4});
    EXPECT_EQ(Colors(2560),
              (std::map<int32_t, Rgb>{{1, kBlue}, {2, Rgb{32, 0, 223}}, {3, kThreeQuarters}, {4, kMiddle}}));
    EXPECT_EQ(Colors(1280), (std::map<int32_t, Rgb>{{1, kMiddle}, {2, Rgb{159, 0, 96}}, {3, kQuarter}, {4, kRed}}));
}

TEST_F(WaveLightingTest, LoopingTakesTheTimeModuloTheDuration) {
    PlaceRow(kMode1);
    wave_.SetDuration(2000);
    const auto atStart = Colors(300);
    EXPECT_TRUE(wave_.GetFrame(2300).empty());
    wave_.SetLooping(true);
    EXPECT_EQ(Colors(2300), atStart);
    EXPECT_EQ(Colors(4300), atStart);
}

TEST_F(WaveLightingTest, RepeatCountEndsTheWaveAfterThatManyDurations) {
    PlaceRow(kMode1);
    wave_.SetDuration(1000);
    wave_.SetLooping(true);
    wave_.SetRepeatCount(2);
    EXPECT_EQ(Colors(2000), Colors(0));
    EXPECT_TRUE(wave_.GetFrame(2001).empty());
}

TEST_F(WaveLightingTest, ZeroDurationDisablesLoopingAndTheRepeatCount) {
    PlaceRow(kMode7);
    wave_.SetDuration(0);
    wave_.SetLooping(true);
    wave_.SetRepeatCount(1);
    // The front at 500, a whole number of widths: the origin shows the
    // back of a band, not the front it shows at t = 0.
    EXPECT_EQ(Colors(5000).at(1), kBlue);
    EXPECT_EQ(Colors(0).at(1), kRed);
}

TEST_F(WaveLightingTest, NoGeometryWithoutPositionsAnAngleOrAPlacedLed) {
    const std::vector<LedPosition> row = Row(2);
    wave_.SetTransitions(test_support::RedToBlue());
    Place(row, {1, 2});
    EXPECT_TRUE(wave_.GetFrame(0).empty()) << "angle still -1";
    wave_.SetAngle(0);
    EXPECT_EQ(wave_.GetFrame(0).size(), 2u);
    wave_.SetLedPositions(nullptr);
    EXPECT_TRUE(wave_.GetFrame(0).empty());
    Place(row, {40, 41});
    EXPECT_TRUE(wave_.GetFrame(0).empty()) << "no LED of the set is placed";
}

TEST_F(WaveLightingTest, WithoutKeyframesEveryRecordIsBlack) {
    PlaceRow(kMode7);
    wave_.SetTransitions(ColorTransitionList());
    for (const auto& [id, rgb] : Colors(300)) {
        EXPECT_EQ(rgb, kBlack) << "LED " << id;
    }
}

TEST_F(WaveLightingTest, SetAngleNormalisesNegativeAngles) {
    struct Case {
        int32_t given;
        int32_t stored;
    };
    const Case cases[] = {{-90, 270}, {-360, 0}, {-361, 359}, {-720, 0}, {0, 0}, {400, 400}, {INT32_MIN, 232}};
    for (const Case& c : cases) {
        wave_.SetAngle(c.given);
        EXPECT_EQ(wave_.GetAngle(), c.stored) << c.given;
    }
}

TEST_F(WaveLightingTest, NegativeSpeedIsStoredAsZero) {
    wave_.SetSpeed(-5);
    EXPECT_EQ(wave_.GetSpeed(), 0);
    wave_.SetSpeed(7);
    EXPECT_EQ(wave_.GetSpeed(), 7);
}

TEST_F(WaveLightingTest, AnLedUnitBelowOneHostUnitLightsOnlyTheOrigin) {
    // Two LEDs half a unit wide: the LED unit is 0, so the band never
    // widens or moves, and its one lookup is at a NaN position.
    const std::vector<LedPosition> tiny = {Square(1, 0.25, 0.25, 0.5), Square(2, 5.25, 0.25, 0.5)};
    ColorTransitionList green;
    green.Add({0.3, Color(0, 255, 0, 255)});
    for (const int32_t mode : {kMode1, kMode7}) {
        wave_.SetTransitions(green);
        wave_.SetWidth(20);
        wave_.SetSpeed(100);
        wave_.SetMode(mode);
        wave_.SetAngle(0);
        Place(tiny, {1, 2});
        for (const int32_t t : {0, 1000, 100000}) {
            EXPECT_EQ(Colors(t), (std::map<int32_t, Rgb>{{1, {0, 255, 0}}, {2, kBlack}}))
                << "mode " << mode << " t " << t;
        }
        wave_.SetTransitions(test_support::RedToBlue());
        EXPECT_EQ(Colors(0).at(1), kBlack) << "a NaN position between two keyframes";
    }
}

TEST_F(WaveLightingTest, GroupDefaultsPlaceLedsTheHostDoesNotAndWidenTheLayout) {
    // The host has LED 1 only; group 3 lands below it at centres (-60, 70)
    // and (60, 70). Relative to the layout corner (-60, 5) the LEDs are at
    // distances 65, 0 and 120, and the diagonal is that of 120 × 65.
    wave_.SetTransitions(test_support::RedToBlue());
    wave_.SetWidth(20);
    wave_.SetSpeed(100);
    wave_.SetAngle(0);
    Place({Square(1, 5, 5)}, {1, 152, 153});
    EXPECT_EQ(Colors(0), (std::map<int32_t, Rgb>{{1, kBlack}, {152, kRed}, {153, kBlack}}));
    EXPECT_EQ(Colors(750).at(1), kMiddle);
    EXPECT_EQ(Colors(1300).at(153), kMiddle);
    EXPECT_EQ(wave_.GetFrame(1560).size(), 3u);
    EXPECT_TRUE(wave_.GetFrame(1570).empty());
}

TEST_F(WaveLightingTest, HostRecordWinsOverTheGroupDefaultOfTheSameLed) {
    // LED 152 sits 200 to the right of LED 1 in the host layout; its group
    // default would put it 35 from LED 1.
    wave_.SetTransitions(test_support::RedToBlue());
    wave_.SetWidth(20);
    wave_.SetSpeed(100);
    wave_.SetAngle(0);
    Place({Square(1, 5, 5), Square(152, 205, 5)}, {1, 152});
    EXPECT_EQ(wave_.GetFrame(0).size(), 2u);
    EXPECT_EQ(Colors(350).at(152), kBlack);
    EXPECT_EQ(Colors(2000).at(152), kRed);
}

TEST_F(WaveLightingTest, EveryRecordOfAnIdCountsInTheCentroid) {
    // LED 2 twice, at relative x 20 and 40: the centroid is at x 20, where
    // LED 2's first record puts it, so only LED 2 is lit at t = 0.
    wave_.SetTransitions(test_support::RedToBlue());
    wave_.SetWidth(20);
    wave_.SetSpeed(100);
    wave_.SetCentered(true);
    wave_.SetAngle(0);
    Place({Square(1, 5, 5), Square(2, 25, 5), Square(2, 45, 5), Square(9, 15, 5)}, {1, 2});
    EXPECT_EQ(Colors(0), (std::map<int32_t, Rgb>{{1, kBlack}, {2, kRed}}));
}

TEST_F(WaveLightingTest, AxisAngleResiduesLowerWholeDistances) {
    // A travel straight up from the bottom edge: the origin is at x 25, and
    // the cosine residue takes the LED 5 above it and 25 to its left from
    // distance 5 to 4. LED 9 only fills the layout.
    wave_.SetTransitions(test_support::RedToBlue());
    wave_.SetWidth(10);
    wave_.SetSpeed(100);
    wave_.SetAngle(90);
    Place({Square(1, 5, 55), Square(2, 55, 5), Square(3, 5, 50), Square(9, 30, 30)}, {1, 2, 3});
    EXPECT_EQ(Colors(150).at(3), kBlack) << "band from 5 to 15";
    EXPECT_EQ(Colors(140).at(3), kBlue) << "band from 4 to 14";
}

TEST(WaveDistanceTest, AxisAnglesAreNotSpecialCased) {
    struct Case {
        int32_t angle;
        Point p;
        int32_t distance;
    };
    const Point origin{50, 10};
    const Case cases[] = {
        {0, {60, 0}, 10},  {0, {40, 30}, -10}, {90, {0, 5}, 4},   {90, {100, 5}, 5}, {270, {100, 15}, 4},
        {270, {0, 15}, 5}, {180, {45, 20}, 4}, {180, {45, 0}, 5}, {45, {60, 0}, 14}, {315, {60, 20}, 14},
    };
    const WaveLighting wave;
    for (const Case& c : cases) {
        const TravelDirection direction = TravelDirection::FromRadians(-DegreesToRadians(c.angle));
        EXPECT_EQ(wave.ComputeDistance(origin, c.p, direction), c.distance)
            << "angle " << c.angle << " to (" << c.p.x << ", " << c.p.y << ")";
    }
}

TEST(WaveDirectionTest, DirectionsTurnIntoAngles) {
    struct Case {
        int32_t direction;
        int32_t angle;
    };
    const Case cases[] = {{0, 180}, {1, 0}, {2, 90}, {3, 270}, {4, 0}, {-1, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(AngleOfWaveDirection(c.direction), c.angle) << c.direction;
    }
}

}  // namespace
}  // namespace lighting
