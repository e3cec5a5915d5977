#include "effects/basic_color_ripple_lighting.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "OrvoVask.h"
#include "core/led_grid.h"
#include "effects/two_color_keyframes.h"
#include "support/fed_random_draws.h"
#include "support/frame_capture.h"
#include "support/grid_layout.h"
#include "wave_test_layouts.h"

namespace lighting {
namespace {

using test_support::Channels;
using test_support::FedRandomDraws;
using test_support::GridLayout;
using test_support::GridLedsInRows;
using test_support::Rgb;
using test_support::TakeFrame;

constexpr RgbColor kFirst{255, 0, 0};
constexpr RgbColor kSecond{0, 0, 255};
constexpr TwoColorParameters kFixed{1, kFirst, kSecond};

// A colour wave over four LEDs in a row, 0, 25, 100 and 300 host units
// right of the first, on an inner wave whose band is 100 units wide and
// moves 1 unit per 100 ms: at time 0 the three fronts stand at 0, 30 and
// 60. Its keyframes are opaque over the front half of the band, black from
// 0.6 on.
class ColorRippleFixture : public ::testing::Test {
protected:
    enum class Inner { First, Last };

    void Build(const TwoColorParameters& params, Inner installed = Inner::First) {
        auto inner = std::make_unique<WaveLighting>();
        inner->SetDuration(3000);
        inner->SetWidth(100);
        inner->SetSpeed(10);
        inner->SetAngle(0);
        if (installed == Inner::First) {
            effect.SetInner(std::move(inner));
        }
        effect.SetTransitions(BuildTwoColorKeyframes(kPulse, params.first, params.second));
        effect.SetColorParameters(params);
        const int32_t ids[] = {3, 2, 4, 1};
        effect.SetLeds(4, ids);
        effect.SetLedPositions(&block_);
        if (installed == Inner::Last) {
            effect.SetInner(std::move(inner));
        }
    }

    // Where the waves stand after the last frame, newest first.
    std::vector<int32_t> Offsets() const {
        std::vector<int32_t> offsets;
        for (const RippleWave& wave : effect.GetWaves()) {
            offsets.push_back(wave.offsetMs);
        }
        return offsets;
    }
    std::vector<Rgb> Colors() const {
        std::vector<Rgb> colors;
        for (const RippleWave& wave : effect.GetWaves()) {
            colors.push_back(Channels(wave.transitions.GetTransitions().at(0).color.GetRgb()));
        }
        return colors;
    }

    static constexpr TwoColorKeyframe kPulse[] = {{0.0, true, 255}, {0.5, true, 255}, {0.6, true, 0}, {1.0, true, 0}};
    const std::vector<LedPosition> layout_{test_support::Square(1, 5, 5), test_support::Square(2, 30, 5),
                                           test_support::Square(3, 105, 5), test_support::Square(4, 305, 5)};
    const LedPositions block_{4, layout_.data()};
    BasicColorRippleLighting effect;
};

TEST_F(ColorRippleFixture, AFirstFrameShowsThreeWavesOneDurationApart) {
    Build(kFixed);
    effect.GetFrame(0);
    EXPECT_EQ(Offsets(), (std::vector<int32_t>{0, 3000, 6000}));
    EXPECT_EQ(Colors(), (std::vector<Rgb>{Channels(kSecond), Channels(kFirst), Channels(kSecond)}));
}

TEST_F(ColorRippleFixture, AJumpRollsOverOnTheNextFrame) {
    Build(kFixed);
    effect.GetFrame(10000);
    EXPECT_EQ(Offsets(), (std::vector<int32_t>{10000, 13000, 16000}));
    // Three roll-overs (7000, 4000, 1000) before the advance of 40 ms; the
    // new waves continue the turn of colours.
    effect.GetFrame(10040);
    EXPECT_EQ(Offsets(), (std::vector<int32_t>{1040, 4040, 7040}));
    EXPECT_EQ(Colors(), (std::vector<Rgb>{Channels(kFirst), Channels(kSecond), Channels(kFirst)}));
}

TEST_F(ColorRippleFixture, ANewWaveEntersOnceTheNewestHasRunOneDuration) {
    Build(kFixed);
    for (int32_t t = 0; t <= 3040; t += 40) {
        effect.GetFrame(t);
    }
    // The newest wave stood at 3040 > 3000: it rolls over at this frame.
    effect.GetFrame(3080);
    EXPECT_EQ(Offsets(), (std::vector<int32_t>{80, 3080, 6080}));
    EXPECT_EQ(Colors(), (std::vector<Rgb>{Channels(kFirst), Channels(kSecond), Channels(kFirst)}));
}

TEST_F(ColorRippleFixture, TimeRunningBackMovesEveryWaveBack) {
    Build(TwoColorParameters{0, kFirst, kSecond});
    const FedRandomDraws draws({100, 7, 260});
    effect.GetFrame(2000);
    EXPECT_EQ(draws.DrawsMade(), 3u);
    EXPECT_EQ(Colors(), (std::vector<Rgb>{Channels(draws.ColorOfDraw(0)), Channels(draws.ColorOfDraw(1)),
                                          Channels(draws.ColorOfDraw(2))}));
    effect.GetFrame(500);
    EXPECT_EQ(Offsets(), (std::vector<int32_t>{500, 3500, 6500}));
    EXPECT_EQ(draws.DrawsMade(), 3u);
}

TEST_F(ColorRippleFixture, RandomColoursDrawOnePerNewWaveEvenOverALongJump) {
    Build(TwoColorParameters{0, kFirst, kSecond});
    const FedRandomDraws draws({1, 2, 3, 4, 5});
    effect.GetFrame(0);
    effect.GetFrame(30000);
    EXPECT_EQ(draws.DrawsMade(), 3u);
    // 30000 is ten durations: nine new waves, of which the newest three
    // stay, with the last three colours drawn.
    effect.GetFrame(30000);
    EXPECT_EQ(draws.DrawsMade(), 12u);
    EXPECT_EQ(Offsets(), (std::vector<int32_t>{3000, 6000, 9000}));
    EXPECT_EQ(Colors(), (std::vector<Rgb>{Channels(draws.ColorOfDraw(11)), Channels(draws.ColorOfDraw(10)),
                                          Channels(draws.ColorOfDraw(9))}));
}

TEST_F(ColorRippleFixture, TheOldestLitWaveWinsAndBlackHidesNothing) {
    Build(kFixed);
    const std::vector<LedColor> frame = effect.GetFrame(0);
    ASSERT_EQ(frame.size(), 4u);
    for (std::size_t i = 0; i < frame.size(); ++i) {
        EXPECT_EQ(frame[i].ledId, static_cast<int32_t>(i + 1));
    }
    // LED 1: lit by the newest (second colour) and the middle wave (first
    // colour); the oldest is black there. LED 2: lit by the middle and the
    // oldest (second colour). LEDs 3 and 4: beyond every front.
    EXPECT_EQ(Channels(frame[0]), Channels(kFirst));
    EXPECT_EQ(Channels(frame[1]), Channels(kSecond));
    EXPECT_EQ(Channels(frame[2]), (Rgb{0, 0, 0}));
    EXPECT_EQ(Channels(frame[3]), (Rgb{0, 0, 0}));
}

// Installed after the LEDs and the layout, the inner wave still covers
// them: the frame is the one above.
TEST_F(ColorRippleFixture, AnInnerInstalledLastTakesTheLedsAndTheLayout) {
    Build(kFixed, Inner::Last);
    const std::vector<LedColor> frame = effect.GetFrame(0);
    ASSERT_EQ(frame.size(), 4u);
    EXPECT_EQ(Channels(frame[0]), Channels(kFirst));
    EXPECT_EQ(Channels(frame[1]), Channels(kSecond));
    EXPECT_EQ(Channels(frame[2]), (Rgb{0, 0, 0}));
    EXPECT_EQ(Channels(frame[3]), (Rgb{0, 0, 0}));
}

TEST_F(ColorRippleFixture, ATimeRangeEdgeWrapsInsteadOfOverflowing) {
    Build(kFixed);
    effect.GetFrame(std::numeric_limits<int32_t>::max());
    effect.GetFrame(std::numeric_limits<int32_t>::max());
    EXPECT_EQ(Offsets().size(), 3u);
}

TEST(ColorWaveEffectTest, WithoutPositionsEveryLedIsBlack) {
    OrvoVaskSetLedPositions(nullptr);
    const int32_t ids[] = {5, 1, 3};
    EffectHandle* wave = OrvoVaskCreateColorWaveEffect(3, ids, 1, 1, kFixed);
    ASSERT_NE(wave, nullptr);
    for (const int32_t t : {0, 1000, 5000}) {
        const auto records = TakeFrame(wave, t);
        ASSERT_EQ(records.value().size(), 3u);
        for (const LedColor& record : *records) {
            EXPECT_EQ(Channels(record), (Rgb{0, 0, 0}));
        }
    }
}

TEST(ColorWaveEffectTest, AtTheStartOnlyTheSecondWaveShowsOneSpacingOn) {
    OrvoVaskSetLedPositions(&GridLayout());
    const std::vector<int32_t> ids = GridLedsInRows({1, 2, 3, 4, 5, 6});
    EffectHandle* wave = OrvoVaskCreateColorWaveEffect(static_cast<int32_t>(ids.size()), ids.data(), 1, 1, kFixed);
    ASSERT_NE(wave, nullptr);
    const auto records = TakeFrame(wave, 0);
    ASSERT_EQ(records.value().size(), ids.size());
    // The newest wave's front is on the left edge at alpha 0; the second,
    // in the first colour, lies 27 LED units (270 host units) on; the
    // third has left the layout.
    const LedGrid grid = GetLedGrid();
    std::size_t lit = 0;
    for (const LedColor& record : *records) {
        if (record.r == 0 && record.g == 0 && record.b == 0) {
            continue;
        }
        ++lit;
        EXPECT_GT(record.r, 0);
        EXPECT_EQ(record.b, 0) << "LED " << record.ledId;
        const int32_t distance = 10 * grid.at(record.ledId).column;
        EXPECT_GE(distance, 210) << "LED " << record.ledId;
        EXPECT_LE(distance, 270) << "LED " << record.ledId;
    }
    EXPECT_GT(lit, 0u);
}

TEST(ColorWaveEffectTest, UnknownDirectionAndSpeedActAsTheDefaults) {
    OrvoVaskSetLedPositions(&GridLayout());
    const std::vector<int32_t> ids = GridLedsInRows({1, 2, 3});
    const auto count = static_cast<int32_t>(ids.size());
    EffectHandle* reference = OrvoVaskCreateColorWaveEffect(count, ids.data(), 1, 1, kFixed);
    EffectHandle* direction7 = OrvoVaskCreateColorWaveEffect(count, ids.data(), 1, 7, kFixed);
    EffectHandle* speedMinus3 = OrvoVaskCreateColorWaveEffect(count, ids.data(), -3, 1, kFixed);
    ASSERT_NE(reference, nullptr);
    ASSERT_NE(direction7, nullptr);
    ASSERT_NE(speedMinus3, nullptr);
    for (int32_t t = 0; t < 9000; t += 250) {
        const auto expected = test_support::ColorsById(TakeFrame(reference, t).value());
        EXPECT_EQ(test_support::ColorsById(TakeFrame(direction7, t).value()), expected) << "t = " << t;
        EXPECT_EQ(test_support::ColorsById(TakeFrame(speedMinus3, t).value()), expected) << "t = " << t;
    }
}

TEST(ColorWaveEffectTest, ClampsItsOwnCopyAndRejectsMissingLeds) {
    const int32_t ids[] = {1};
    TwoColorParameters params{1, {300, -5, 128}, {-1, 999, 0}};
    EXPECT_NE(OrvoVaskCreateColorWaveEffect(1, ids, 1, 1, params), nullptr);
    EXPECT_EQ(Channels(params.first), (Rgb{300, -5, 128}));
    EXPECT_EQ(OrvoVaskCreateColorWaveEffect(0, ids, 1, 1, params), nullptr);
    EXPECT_EQ(OrvoVaskCreateColorWaveEffect(1, nullptr, 1, 1, params), nullptr);
}

}  // namespace
}  // namespace lighting
