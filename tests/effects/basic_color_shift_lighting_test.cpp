/*
 * Tests the colour-shift and colour-pulse effects, both through the OrvoVask creation functions
 * and directly on BasicColorShiftLighting, together with the keyframe helpers MirrorPositions and
 * RecolorFirstHalf. Most tests create an effect over LEDs 4, 2 and 9, sample frames at chosen
 * times and check that every LED shows one colour. The effect keeps state between frames: each
 * pass after the first runs mirrored, a forward jump crosses only one pass boundary, and time
 * running backwards clamps to the start of the current pass. The expected values show a fixed
 * red-to-blue pass holding red to 0.4 of the pass, reaching the midpoint {128, 0, 128} at 0.5 and
 * holding blue from 0.6.
 */
#include "effects/basic_color_shift_lighting.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "OrvoVask.h"
#include "effects/gradient_lighting.h"
#include "support/fed_random_draws.h"
#include "support/frame_capture.h"

namespace lighting {
namespace {

using test_support::Channels;
using test_support::FedRandomDraws;
using test_support::Rgb;
using test_support::TakeFrame;

// Given out of order on purpose: every frame must list them ascending as 2, 4, 9.
constexpr int32_t kIds[] = {4, 2, 9};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kBlack{0, 0, 0};

// Flag 1 keeps these two colours; the random-colour test sets flag 0 to draw new end colours
// instead.
constexpr TwoColorParameters kRedToBlue{1, {255, 0, 0}, {0, 0, 255}};

// The colour every LED shows at t; fails the test unless all three LEDs
// show the same one, in ascending id order.
Rgb UniformColorAt(const EffectHandle* effect, int32_t timeMs) {
    const auto records = TakeFrame(effect, timeMs);
    if (!records || records->size() != 3) {
        ADD_FAILURE() << "no frame of three records at " << timeMs;
        // No expected colour in these tests has a negative channel, so this value also fails the
        // caller's comparison.
        return {-1, -1, -1};
    }
    const std::vector<int32_t> ids{(*records)[0].ledId, (*records)[1].ledId, (*records)[2].ledId};
    EXPECT_EQ(ids, (std::vector<int32_t>{2, 4, 9}));
    EXPECT_EQ(Channels((*records)[0]), Channels((*records)[1]));
    EXPECT_EQ(Channels((*records)[0]), Channels((*records)[2]));
    return Channels((*records)[0]);
}

struct TimedColor {
    int32_t timeMs;
    Rgb expected;
};

// Samples run in the order given, and that order matters because the effect carries its pass state
// from one frame to the next.
void ExpectSequence(const EffectHandle* effect, const std::vector<TimedColor>& steps) {
    for (const TimedColor& step : steps) {
        EXPECT_EQ(UniformColorAt(effect, step.timeMs), step.expected) << "t = " << step.timeMs;
    }
}

// Speed 0 gives a 7000 ms pass. The first pass runs red to blue: red up to 2800 (0.4), purple at
// 3500, blue from 4200. The second pass, from 7000, runs mirrored: blue until 9800 and red by
// 11200. At 14000 the third pass starts red again.
TEST(ColorShiftEffectTest, PassesRunThereAndBackAsTimeMovesForward) {
    EffectHandle* shift = OrvoVaskCreateColorShiftEffect(3, kIds, 0, kRedToBlue);
    ASSERT_NE(shift, nullptr);
    ExpectSequence(shift, {{0, kRed},
                           {2800, kRed},
                           {3500, {128, 0, 128}},
                           {4200, kBlue},
                           {6999, kBlue},
                           {7000, kBlue},  // position 0 of the mirrored second pass
                           {9800, kBlue},
                           {11200, kRed},
                           {14000, kRed}});
}

// After 21000 the pass restarts from that time, so 24500 is 3500 ms in, the midpoint.
TEST(ColorShiftEffectTest, AJumpOverSeveralPassesTakesOneBoundary) {
    EffectHandle* shift = OrvoVaskCreateColorShiftEffect(3, kIds, 0, kRedToBlue);
    ASSERT_NE(shift, nullptr);
    // Three passes ahead, but only one mirror: the start of the second pass.
    EXPECT_EQ(UniformColorAt(shift, 21000), kBlue);
    EXPECT_EQ(UniformColorAt(shift, 24500), (Rgb{128, 0, 128}));
}

TEST(ColorShiftEffectTest, TimeRunningBackMovesBackWithinThePass) {
    EffectHandle* shift = OrvoVaskCreateColorShiftEffect(3, kIds, 0, kRedToBlue);
    ASSERT_NE(shift, nullptr);
    EXPECT_EQ(UniformColorAt(shift, 5000), kBlue);
    // Back to position 1000 of the first pass.
    EXPECT_EQ(UniformColorAt(shift, 1000), kRed);
    EXPECT_EQ(UniformColorAt(shift, 3500), (Rgb{128, 0, 128}));
}

// The purple at 9500 lies 3500 ms after 6000, so the clamp also makes 6000 the new start of the
// second pass.
TEST(ColorShiftEffectTest, TimeRunningBackNeverUndoesAPassBoundary) {
    EffectHandle* shift = OrvoVaskCreateColorShiftEffect(3, kIds, 0, kRedToBlue);
    ASSERT_NE(shift, nullptr);
    EXPECT_EQ(UniformColorAt(shift, 8000), kBlue);  // second pass, position 1000
    EXPECT_EQ(UniformColorAt(shift, 6000), kBlue);  // clamped to its start
    EXPECT_EQ(UniformColorAt(shift, 9500), (Rgb{128, 0, 128}));
}

// Each boundary draws one new end colour, and the next pass starts from the colour the last one
// ended on: blue to g, then g to y.
TEST(ColorShiftEffectTest, RandomColoursDrawOneNewEndColourPerPassBoundary) {
    const FedRandomDraws draws({17, 250});
    const Rgb g = Channels(draws.ColorOfDraw(0));
    const Rgb y = Channels(draws.ColorOfDraw(1));
    TwoColorParameters random = kRedToBlue;
    random.flag = 0;
    EffectHandle* shift = OrvoVaskCreateColorShiftEffect(3, kIds, 0, random);
    ASSERT_NE(shift, nullptr);
    // Creation makes no draw, and the first pass still uses the given first and second colours.
    EXPECT_EQ(draws.DrawsMade(), 0u);

    ExpectSequence(shift, {{0, kRed}, {6999, kBlue}});
    EXPECT_EQ(draws.DrawsMade(), 0u);
    // One draw per boundary, made once the 7000 boundary is crossed.
    ExpectSequence(shift, {{7000, kBlue}, {13999, g}});
    EXPECT_EQ(draws.DrawsMade(), 1u);
    ExpectSequence(shift, {{14000, g}, {20999, y}});
    EXPECT_EQ(draws.DrawsMade(), 2u);
}

// Speed 0 gives an 8000 ms pulse: red at 0.2, black from 0.4 to 0.6 of it, blue at 0.8.
TEST(ColorPulseEffectTest, FadesOutStaysDarkAndFadesIn) {
    EffectHandle* pulse = OrvoVaskCreateColorPulseEffect(3, kIds, 0, kRedToBlue);
    ASSERT_NE(pulse, nullptr);
    ExpectSequence(pulse, {{1600, kRed}, {3200, kBlack}, {4000, kBlack}, {4800, kBlack}, {6400, kBlue}});
}

TEST(ColorShiftEffectTest, PassLengthFollowsSpeedAndKind) {
    struct Case {
        int32_t speed;
        int32_t shiftMs;
        int32_t pulseMs;
    };
    // Speeds other than 0, 1 and 2 (here 5 and -1) get the speed-1 lengths.
    const Case cases[] = {{0, 7000, 8000}, {1, 4000, 5500}, {2, 1500, 3000}, {5, 4000, 5500}, {-1, 4000, 5500}};
    for (const Case& c : cases) {
        EffectHandle* shift = OrvoVaskCreateColorShiftEffect(3, kIds, c.speed, kRedToBlue);
        EffectHandle* pulse = OrvoVaskCreateColorPulseEffect(3, kIds, c.speed, kRedToBlue);
        ASSERT_NE(shift, nullptr);
        ASSERT_NE(pulse, nullptr);
        // The handle's effect pointer is cast to Lighting to read the pass length it was given.
        EXPECT_EQ(static_cast<Lighting*>(shift->effect)->GetDuration(), c.shiftMs) << "speed " << c.speed;
        EXPECT_EQ(static_cast<Lighting*>(pulse->effect)->GetDuration(), c.pulseMs) << "speed " << c.speed;
    }
}

TEST(ColorShiftEffectTest, ClampsItsOwnCopyOfTheColours) {
    // Unlike the keyframe effects, which clamp the caller's colour record in place, this clamps
    // only the effect's own copy. The {300, -5, 128} below shows params untouched.
    TwoColorParameters params{1, {300, -5, 128}, {0, 0, 255}};
    EffectHandle* shift = OrvoVaskCreateColorShiftEffect(3, kIds, 1, params);
    ASSERT_NE(shift, nullptr);
    EXPECT_EQ(UniformColorAt(shift, 0), (Rgb{255, 0, 128}));
    EXPECT_EQ(Channels(params.first), (Rgb{300, -5, 128}));
}

TEST(ColorShiftEffectTest, AddedPointsChangeNoFrame) {
    EffectHandle* touched = OrvoVaskCreateColorShiftEffect(3, kIds, 2, kRedToBlue);
    EffectHandle* twin = OrvoVaskCreateColorShiftEffect(3, kIds, 2, kRedToBlue);
    ASSERT_NE(touched, nullptr);
    ASSERT_NE(twin, nullptr);
    RgbColor green{0, 255, 0};
    OrvoVaskAddPointToEffect(touched->effect, 0.5, &green);
    // Times span the 1500 ms speed-2 pass and its boundaries. Both effects are sampled at the same
    // times, so their pass states stay in step.
    for (const int32_t t : {0, 700, 750, 1499, 1500, 2250, 3100, 4000}) {
        EXPECT_EQ(UniformColorAt(touched, t), UniformColorAt(twin, t)) << "t = " << t;
    }
}

// A count of zero or below, or null ids, gives a null handle.
TEST(ColorShiftEffectTest, RejectsMissingLeds) {
    EXPECT_EQ(OrvoVaskCreateColorShiftEffect(0, kIds, 1, kRedToBlue), nullptr);
    EXPECT_EQ(OrvoVaskCreateColorShiftEffect(-2, kIds, 1, kRedToBlue), nullptr);
    EXPECT_EQ(OrvoVaskCreateColorPulseEffect(3, nullptr, 1, kRedToBlue), nullptr);
}

// Keyframes go through Add one by one, in the order listed.
ColorTransitionList ListOf(const std::vector<ColorTransition>& keyframes) {
    ColorTransitionList list;
    for (const ColorTransition& k : keyframes) {
        list.Add(k);
    }
    return list;
}

std::vector<double> PositionsOf(const ColorTransitionList& list) {
    std::vector<double> positions;
    for (const ColorTransition& k : list.GetTransitions()) {
        positions.push_back(k.position);
    }
    return positions;
}

// Each position p becomes 1 - p and the order reverses. The two keyframes tied at 0.5 still come
// out b then c, and the a at 0.0 ends at 1.0.
TEST(MirrorPositionsTest, ReversesTheListAndKeepsTiedKeyframesInOrder) {
    const Color a(1, 0, 0, 255);
    const Color b(2, 0, 0, 255);
    const Color c(3, 0, 0, 0);
    const ColorTransitionList mirrored = MirrorPositions(ListOf({{0.0, a}, {0.5, b}, {0.5, c}, {0.8, a}}));
    // 1 - 0.8 in doubles is not 0.2.
    EXPECT_EQ(PositionsOf(mirrored), (std::vector<double>{0.19999999999999996, 0.5, 0.5, 1.0}));
    const auto& keyframes = mirrored.GetTransitions();
    EXPECT_EQ(keyframes[1].color.GetRgb().r, 2);
    EXPECT_EQ(keyframes[2].color.GetRgb().r, 3);
    EXPECT_EQ(keyframes[3].color.GetRgb().r, 1);
}

TEST(RecolorFirstHalfTest, RecoloursTheLeadingHalfAndKeepsAlphas) {
    const RgbColor green{0, 255, 0};
    const Color red(255, 0, 0, 255);
    const Color clearRed(255, 0, 0, 0);
    struct Case {
        std::vector<ColorTransition> keyframes;
        std::size_t recoloured;
    };
    // The recoloured keyframes are those before 0.5 and also the first half of the count rounded
    // down (5 keyframes give 2), so these cases do not tell the two rules apart. The clear
    // keyframe at 0.4 is recoloured but keeps alpha 0.
    const Case cases[] = {
        {{{0.0, red}, {0.4, red}, {0.6, red}, {1.0, red}}, 2},
        {{{0.0, red}, {0.2, red}, {0.4, clearRed}, {0.6, red}, {0.8, red}, {1.0, red}}, 3},
        {{{0.0, red}, {0.2, red}, {0.5, red}, {0.8, red}, {1.0, red}}, 2},
    };
    for (const Case& c : cases) {
        const ColorTransitionList recoloured = RecolorFirstHalf(ListOf(c.keyframes), green);
        const auto& result = recoloured.GetTransitions();
        ASSERT_EQ(result.size(), c.keyframes.size());
        for (std::size_t i = 0; i < result.size(); ++i) {
            EXPECT_EQ(result[i].position, c.keyframes[i].position);
            EXPECT_EQ(result[i].color.GetAlpha(), c.keyframes[i].color.GetAlpha());
            EXPECT_EQ(Channels(result[i].color.GetRgb()), (i < c.recoloured ? Rgb{0, 255, 0} : kRed))
                << "keyframe " << i << " of " << result.size();
        }
    }
}

// The effect is built by hand: a red-to-blue GradientLighting as the inner, three LEDs and a 1000
// ms pass.
TEST(BasicColorShiftLightingTest, PositionArithmeticWrapsAtTheEndsOfTheTimeRange) {
    BasicColorShiftLighting effect;
    auto inner = std::make_unique<GradientLighting>();
    inner->SetTransitions(ListOf({{0.0, Color(255, 0, 0, 255)}, {1.0, Color(0, 0, 255, 255)}}));
    effect.SetInner(std::move(inner));
    effect.SetLeds(3, kIds);
    effect.SetDuration(1000);
    // 0 - INT32_MIN + 100 leaves the range; it wraps to a negative value,
    // which clamps to the start of the pass.
    EXPECT_EQ(Channels(effect.GetFrame(std::numeric_limits<int32_t>::min()).at(0)), kRed);
    EXPECT_EQ(Channels(effect.GetFrame(100).at(0)), kRed);
    // 600 is 500 ms after 100, the midpoint of a pass restarted at 100.
    EXPECT_EQ(Channels(effect.GetFrame(600).at(0)), (Rgb{128, 0, 128}));
}

// The inner takes the LEDs and the duration whether it comes before them or
// after: both effects show the same frames.
TEST(BasicColorShiftLightingTest, InnerInstalledLastCoversTheLedsAndPass) {
    // Both effects need inners with identical keyframes, so one lambda builds both.
    const auto makeInner = [] {
        auto inner = std::make_unique<GradientLighting>();
        inner->SetTransitions(ListOf({{0.0, Color(255, 0, 0, 255)}, {1.0, Color(0, 0, 255, 255)}}));
        return inner;
    };
    BasicColorShiftLighting innerFirst;
    innerFirst.SetInner(makeInner());
    innerFirst.SetLeds(3, kIds);
    innerFirst.SetDuration(1000);
    BasicColorShiftLighting innerLast;
    innerLast.SetLeds(3, kIds);
    innerLast.SetDuration(1000);
    innerLast.SetInner(makeInner());
    // Times reach past the 1000 and 2000 ms boundaries, so mirrored passes are compared too.
    for (const int32_t t : {0, 600, 1400, 2300}) {
        const std::vector<LedColor> expected = innerFirst.GetFrame(t);
        const std::vector<LedColor> frame = innerLast.GetFrame(t);
        ASSERT_EQ(frame.size(), 3u) << "at " << t;
        for (std::size_t i = 0; i < frame.size(); ++i) {
            EXPECT_EQ(frame[i].ledId, expected[i].ledId) << "at " << t;
            EXPECT_EQ(Channels(frame[i]), Channels(expected[i])) << "at " << t;
        }
    }
}

// With no inner effect, a frame is an empty vector rather than a failure.
TEST(BasicColorShiftLightingTest, WithoutInnerEffectFramesAreEmpty) {
    BasicColorShiftLighting effect;
    effect.SetLeds(3, kIds);
    effect.SetDuration(1000);
    effect.SetLedPositions(nullptr);
    EXPECT_TRUE(effect.GetFrame(10).empty());
}

}  // namespace
}  // namespace lighting
