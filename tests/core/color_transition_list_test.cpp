/*
 * Checks ColorTransitionList, a list of colour keyframes at positions in the closed range 0 to 1,
 * and its lookup GetColorAt. The tests expect an unset colour outside the keyframes and a rounded
 * blend between two neighbours. Add and the vector constructor both drop any position outside the
 * range, NaN included. They keep the rest sorted by position, with equal positions in the order
 * they came. GetColorAt relies on that order for hard steps, and RecolorKeyframes relies on it for
 * its index. Channels and Positions flatten results so that a whole expectation fits one
 * EXPECT_EQ.
 */
#include "core/color_transition_list.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace lighting {
namespace {

using Rgba = std::array<int32_t, 4>;

// NaN is neither below nor above any keyframe, so it tests that lookups and the range check treat
// it as outside.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Packs r, g, b and alpha into one array so a colour compares and prints as a whole.
Rgba Channels(const Color& c) { return {c.GetRgb().r, c.GetRgb().g, c.GetRgb().b, c.GetAlpha()}; }

// Collects positions in the list's stored order, so one comparison checks both filtering and
// sorting.
std::vector<double> Positions(const ColorTransitionList& list) {
    std::vector<double> positions;
    for (const ColorTransition& t : list.GetTransitions()) {
        positions.push_back(t.position);
    }
    return positions;
}

const Color kRed(255, 0, 0, 255);
const Color kBlue(0, 0, 255, 255);

// An unset colour still reads as opaque black: channels 0, 0, 0 and alpha 255.
TEST(ColorTransitionListTest, EmptyListGivesTheUnsetColourEverywhere) {
    const ColorTransitionList list;
    for (const double x : {-1.0, 0.0, 0.5, 1.0, 2.0, kNaN}) {
        const Color c = list.GetColorAt(x);
        EXPECT_FALSE(c.IsSet()) << "at " << x;
        EXPECT_EQ(Channels(c), (Rgba{0, 0, 0, 255})) << "at " << x;
    }
}

// With a single keyframe, even NaN and positions far outside 0 to 1 get its colour, unlike a list
// of two or more.
TEST(ColorTransitionListTest, SingleKeyframeAppliesEverywhereAsStored) {
    ColorTransitionList list;
    list.Add({0.7, Color(10, 20, 30, 40)});
    for (const double x : {-5.0, 0.0, 0.7, 9.0, kNaN}) {
        const Color c = list.GetColorAt(x);
        EXPECT_TRUE(c.IsSet()) << "at " << x;
        EXPECT_EQ(Channels(c), (Rgba{10, 20, 30, 40})) << "at " << x;
    }
}

// The lone keyframe comes back without the alpha limit that blending applies, so 400 survives.
TEST(ColorTransitionListTest, SingleKeyframeKeepsAnOutOfRangeAlpha) {
    ColorTransitionList list;
    list.Add({0.5, Color(1, 2, 3, 400)});
    EXPECT_EQ(list.GetColorAt(0.1).GetAlpha(), 400);
}

// 0.19999 and 0.80001 sit just outside the end keyframes, so the covered span is closed at both
// ends and no wider.
TEST(ColorTransitionListTest, NothingAppliesOutsideTheKeyframes) {
    ColorTransitionList list;
    list.Add({0.2, kRed});
    list.Add({0.8, kBlue});
    for (const double x : {0.1, 0.19999, 0.80001, 0.9, kNaN}) {
        EXPECT_FALSE(list.GetColorAt(x).IsSet()) << "at " << x;
    }
    EXPECT_EQ(Channels(list.GetColorAt(0.2)), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(Channels(list.GetColorAt(0.8)), (Rgba{0, 0, 255, 255}));
    EXPECT_TRUE(list.GetColorAt(0.2).IsSet());
}

// At 0.5 the blend of 0 and 255 is 127.5, which becomes 128. For the negative list, -127.5 becomes
// -128, -0.5 becomes -1 and -1.5 becomes -2, so halves round away from zero rather than upward.
TEST(ColorTransitionListTest, BlendRoundsHalvesAwayFromZero) {
    ColorTransitionList list;
    list.Add({0.0, Color(0, 0, 0, 0)});
    list.Add({1.0, Color(255, 255, 255, 255)});
    const Color half = list.GetColorAt(0.5);
    EXPECT_TRUE(half.IsSet());
    EXPECT_EQ(Channels(half), (Rgba{128, 128, 128, 128}));

    ColorTransitionList negative;
    negative.Add({0.0, Color(0, 0, 0, 255)});
    negative.Add({1.0, Color(-255, -1, -3, 255)});
    EXPECT_EQ(Channels(negative.GetColorAt(0.5)), (Rgba{-128, -1, -2, 255}));
}

// Both keyframes are equal, so every blend is that colour. Channels 300 and -20 pass through
// unclamped, while alpha 400 is cut to 255 and -40 raised to 0.
TEST(ColorTransitionListTest, BlendedAlphaIsLimitedButChannelsAreNot) {
    ColorTransitionList list;
    list.Add({0.0, Color(300, -20, 0, 400)});
    list.Add({1.0, Color(300, -20, 0, 400)});
    EXPECT_EQ(Channels(list.GetColorAt(0.5)), (Rgba{300, -20, 0, 255}));
    // At a later keyframe's exact position the weights are exactly 0 and 1.
    EXPECT_EQ(Channels(list.GetColorAt(1.0)), (Rgba{300, -20, 0, 255}));

    ColorTransitionList below;
    below.Add({0.0, Color(0, 0, 0, -40)});
    below.Add({1.0, Color(0, 0, 0, -40)});
    EXPECT_EQ(below.GetColorAt(0.5).GetAlpha(), 0);
}

// At the first keyframe's exact position its colour is returned unblended, so alpha 300 is kept.
// In the previous test the later keyframe's alpha was limited.
TEST(ColorTransitionListTest, FirstKeyframeIsReturnedAsStoredAtItsPosition) {
    ColorTransitionList list;
    list.Add({0.25, Color(1, 2, 3, 300)});
    list.Add({0.75, kBlue});
    EXPECT_EQ(Channels(list.GetColorAt(0.25)), (Rgba{1, 2, 3, 300}));
}

// a and b share 0.5, and k is added later at 0 and 1 yet sorts around them. At exactly 0.5 the
// first-added a wins.
TEST(ColorTransitionListTest, EqualPositionsMakeAHardStepInAddOrder) {
    const Color a(200, 0, 0, 255);
    const Color b(0, 200, 0, 255);
    const Color k(0, 0, 0, 255);
    ColorTransitionList list;
    list.Add({0.5, a});
    list.Add({0.5, b});
    list.Add({0.0, k});
    list.Add({1.0, k});

    EXPECT_EQ(Channels(list.GetColorAt(0.5)), (Rgba{200, 0, 0, 255}));
    // One step above 0.5 lies in the span from b to k, weighted almost wholly to b, so rounding
    // gives b exactly.
    EXPECT_EQ(Channels(list.GetColorAt(std::nextafter(0.5, 1.0))), (Rgba{0, 200, 0, 255}));
    // One step below 0.5 lies in the span from k to a, with a's weight just under 1, so 200 rounds
    // back to 200.
    EXPECT_EQ(Channels(list.GetColorAt(std::nextafter(0.5, 0.0))), (Rgba{200, 0, 0, 255}));
    EXPECT_EQ(Positions(list), (std::vector<double>{0.0, 0.5, 0.5, 1.0}));
}

// Each rejected Add leaves the list unchanged, with no error.
TEST(ColorTransitionListTest, AddIgnoresPositionsOutsideZeroToOne) {
    ColorTransitionList list;
    list.Add({0.5, kRed});
    for (const double x : {-0.0001, 1.0001, kNaN, -std::numeric_limits<double>::infinity()}) {
        list.Add({x, kBlue});
    }
    EXPECT_EQ(Positions(list), (std::vector<double>{0.5}));

    // Both bounds are accepted, and the later Add at 0 lands before the existing keyframe.
    list.Add({1.0, kBlue});
    list.Add({0.0, kBlue});
    EXPECT_EQ(Positions(list), (std::vector<double>{0.0, 0.5, 1.0}));
}

// The two entries at 0.9 stay in source order, a (r 1) before e (r 5). b at 1.5, d at -1.0 and the
// NaN entry are dropped.
TEST(ColorTransitionListTest, ListConstructorDropsOutOfRangeAndSortsStably) {
    const Color a(1, 0, 0, 255);
    const Color b(2, 0, 0, 255);
    const Color c(3, 0, 0, 255);
    const Color d(4, 0, 0, 255);
    const Color e(5, 0, 0, 255);
    const std::vector<ColorTransition> source{{0.9, a}, {1.5, b}, {0.1, c}, {-1.0, d}, {0.9, e}, {kNaN, d}};
    const ColorTransitionList list(source);
    ASSERT_EQ(Positions(list), (std::vector<double>{0.1, 0.9, 0.9}));
    EXPECT_EQ(list.GetTransitions()[0].color.GetRgb().r, 3);
    EXPECT_EQ(list.GetTransitions()[1].color.GetRgb().r, 1);
    EXPECT_EQ(list.GetTransitions()[2].color.GetRgb().r, 5);
}

// The copy owns its transitions: Add and Clear on it leave the original at one keyframe.
TEST(ColorTransitionListTest, CopiesAreIndependent) {
    ColorTransitionList original;
    original.Add({0.5, kRed});
    ColorTransitionList copy = original;
    copy.Add({0.7, kBlue});
    EXPECT_EQ(Positions(original), (std::vector<double>{0.5}));
    EXPECT_EQ(Positions(copy), (std::vector<double>{0.5, 0.7}));
    copy.Clear();
    EXPECT_TRUE(copy.IsEmpty());
    EXPECT_EQ(original.Size(), 1u);
}

// Equal positions keep their order, so index k is the k-th keyframe of the
// list; the source list is left as it was.
TEST(RecolorKeyframesTest, GivesKeyframeKItsChannelsAndKeepsPositionsAndAlphas) {
    ColorTransitionList source;
    source.Add({0.5, Color(1, 1, 1, 40)});
    source.Add({0.0, Color(2, 2, 2, 255)});
    source.Add({0.5, Color(3, 3, 3, 0)});
    source.Add({1.0, Color(4, 4, 4, 128)});
    // The callback receives the index k in sorted order and supplies only r, g and b. Each
    // position and alpha come from the source keyframe at that index.
    const ColorTransitionList recoloured = RecolorKeyframes(source, [](std::size_t k) {
        return RgbColor{static_cast<int32_t>(10 * k), 7, 9};
    });
    ASSERT_EQ(Positions(recoloured), (std::vector<double>{0.0, 0.5, 0.5, 1.0}));
    // Index 0 is the keyframe at 0.0, added second, with alpha 255. Indices 1 and 2 are the two at
    // 0.5 in add order, with alphas 40 and 0.
    const std::vector<Rgba> expected{{0, 7, 9, 255}, {10, 7, 9, 40}, {20, 7, 9, 0}, {30, 7, 9, 128}};
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(Channels(recoloured.GetTransitions()[k].color), expected[k]) << "keyframe " << k;
    }
    // The source's index 1 still holds (1, 1, 1, 40), so the recoloured list is a separate list.
    EXPECT_EQ(Channels(source.GetTransitions()[1].color), (Rgba{1, 1, 1, 40}));
    EXPECT_TRUE(RecolorKeyframes(ColorTransitionList(), [](std::size_t) { return RgbColor{1, 2, 3}; }).IsEmpty());
}

// Both argument orders construct a transition, -0.0 counts as 0, and IsTransitionOutOfRange gives
// the opposite answer to IsInRange.
TEST(ColorTransitionTest, RangeCheckAcceptsTheClosedUnitInterval) {
    EXPECT_TRUE(ColorTransition(0.0, kRed).IsInRange());
    EXPECT_TRUE(ColorTransition(kRed, 1.0).IsInRange());
    EXPECT_TRUE(ColorTransition(-0.0, kRed).IsInRange());
    EXPECT_FALSE(ColorTransition(kNaN, kRed).IsInRange());
    EXPECT_TRUE(IsTransitionOutOfRange(ColorTransition(1.0001, kRed)));
}

}  // namespace
}  // namespace lighting
