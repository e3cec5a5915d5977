/*
 * Checks the progress bar effect through the TarvexVask exports and through ProgressBarLighting
 * directly. An LED counts as filled when its centre x lies strictly left of a threshold equal to
 * the lowest centre plus (span + 1) × percent / 100, and a frame holds one record per placed
 * point. LED positions are set by a call that names no effect, so each test sets the layout first,
 * and a later call also reaches bars created earlier. Tests then create a bar, set a percentage
 * and pull frames with TakeFrame, which turns a null frame into nullopt. Hiding, foreign pointers
 * and calls meant for the gradient class are checked to change the bar's output only as described.
 */
#include "gradient/progress_bar_lighting.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TarvexVask.h"
#include "support/frame_capture.h"

namespace lighting {
namespace {

using test_support::TakeFrame;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::Optional;

constexpr RgbColor kFill{200, 100, 0};
constexpr RgbColor kEmpty{0, 0, 90};

// Expected records in LedColor order: id, then red, green and blue. These helpers build every
// frame the tests compare against.
LedColor Filled(int32_t id) { return {id, kFill.r, kFill.g, kFill.b}; }
LedColor Empty(int32_t id) { return {id, kEmpty.r, kEmpty.g, kEmpty.b}; }
LedColor Black(int32_t id) { return {id, 0, 0, 0}; }

// A record whose centre is (x, y).
constexpr LedPosition At(int32_t id, double x, double y = 0.0) { return {id, y - 2.0, x - 5.0, 4.0, 10.0}; }

// The colours are copied into locals because creation takes non-const pointers and clamps them in
// place, as CreationClampsBothColoursInPlace shows.
EffectHandle* CreateBar(std::vector<int32_t> ids) {
    RgbColor fill = kFill;
    RgbColor empty = kEmpty;
    EffectHandle* handle =
        TarvexVaskCreateProgressBarEffect(static_cast<int32_t>(ids.size()), ids.data(), &fill, &empty);
    EXPECT_NE(handle, nullptr);
    return handle;
}

// The host records of LEDs 1 to 4 at x 0, 10, 20 and 30. Static: every
// effect keeps the block's address.
const LedPositions& FourInARow() {
    static const LedPosition records[] = {At(1, 0.0), At(2, 10.0), At(3, 20.0), At(4, 30.0)};
    static const LedPositions block{4, records};
    return block;
}

struct ThresholdCase {
    int32_t percent;
    std::vector<int32_t> filled;
};

class ProgressThresholdTest : public ::testing::TestWithParam<ThresholdCase> {};

TEST_P(ProgressThresholdTest, FillsLeftOfTheThreshold) {
    const ThresholdCase& c = GetParam();
    TarvexVaskSetLedPositions(&FourInARow());
    EffectHandle* bar = CreateBar({1, 2, 3, 4});
    // With centres 0..30, 96 % gives 29.76, just short of LED 4 at 30, and 97 % gives 30.07. 0 %
    // gives 0, which leaves LED 1 at 0 empty because the comparison is strict. -5 behaves as 0 and
    // 250 as 100.
    TarvexVaskSetProgress(bar->effect, c.percent);
    const auto records = TakeFrame(bar, 0);
    ASSERT_TRUE(records.has_value());
    ASSERT_EQ(records->size(), 4u);
    std::vector<int32_t> filled;
    for (std::size_t i = 0; i < records->size(); ++i) {
        const LedColor& record = (*records)[i];
        // The first c.filled.size() records must be filled and the rest empty, so filled records
        // always lead the frame. Their order among themselves is left to the unordered check
        // below.
        if (i < c.filled.size()) {
            EXPECT_EQ(record, Filled(record.ledId)) << "record " << i;
            filled.push_back(record.ledId);
        } else {
            EXPECT_EQ(record, Empty(record.ledId)) << "record " << i;
        }
    }
    EXPECT_THAT(filled, ::testing::UnorderedElementsAreArray(c.filled));
}

// Bounds 0..30: the threshold is 31 × percent / 100.
INSTANTIATE_TEST_SUITE_P(Percentages, ProgressThresholdTest,
                         ::testing::Values(ThresholdCase{0, {}}, ThresholdCase{1, {1}}, ThresholdCase{50, {1, 2}},
                                           ThresholdCase{96, {1, 2, 3}}, ThresholdCase{97, {1, 2, 3, 4}},
                                           ThresholdCase{100, {1, 2, 3, 4}}, ThresholdCase{-5, {}},
                                           ThresholdCase{250, {1, 2, 3, 4}}),
                         [](const ::testing::TestParamInfo<ThresholdCase>& info) {
                             // Test names allow only letters, digits and underscores, so a
                             // negative percentage is spelled with Minus, giving names such as
                             // PercentMinus5 and Percent250.
                             const int32_t percent = info.param.percent;
                             return (percent < 0 ? "PercentMinus" : "Percent") +
                                    std::to_string(percent < 0 ? -percent : percent);
                         });

// All three centres share x 7, so the span is 0 and the threshold is 7 + 1 × percent / 100. At 1 %
// that is 7.01, which already passes every centre, while 0 % gives 7 and fills none.
TEST(ProgressBarTest, LedsOnOneVerticalLineFillTogetherFromOnePercent) {
    static const LedPosition records[] = {At(1, 7.0, 0.0), At(2, 7.0, 30.0), At(3, 7.0, 60.0)};
    static const LedPositions block{3, records};
    TarvexVaskSetLedPositions(&block);
    EffectHandle* bar = CreateBar({1, 2, 3});
    EXPECT_THAT(TakeFrame(bar, 0), Optional(ElementsAre(Empty(1), Empty(2), Empty(3))));
    TarvexVaskSetProgress(bar->effect, 1);
    EXPECT_THAT(TakeFrame(bar, 0), Optional(ElementsAre(Filled(1), Filled(2), Filled(3))));
}

TEST(ProgressBarTest, RecordsComeInTheOrderThePartitionsLeave) {
    static const LedPosition records[] = {At(11, 30.0), At(12, 0.0), At(13, 20.0), At(14, 10.0)};
    static const LedPositions block{4, records};
    TarvexVaskSetLedPositions(&block);
    EffectHandle* bar = CreateBar({11, 12, 13, 14});
    struct Step {
        int32_t percent;
        std::vector<LedColor> frame;
    };
    // Thresholds are 15.5, 0, 30.07, 7.75 and 23.25. Each expected frame is the previous one
    // rearranged rather than sorted. At 50 % the filled 12 and 14 move to the front as 14, 12. At
    // 25 % after 100 %, only 12 fills and it swaps places with 14. At 75 %, 12, 14 and 13 are
    // already in front, so the order stays.
    const Step steps[] = {
        {50, {Filled(14), Filled(12), Empty(13), Empty(11)}},    {0, {Empty(14), Empty(12), Empty(13), Empty(11)}},
        {100, {Filled(14), Filled(12), Filled(13), Filled(11)}}, {25, {Filled(12), Empty(14), Empty(13), Empty(11)}},
        {75, {Filled(12), Filled(14), Filled(13), Empty(11)}},
    };
    for (const Step& step : steps) {
        TarvexVaskSetProgress(bar->effect, step.percent);
        EXPECT_THAT(TakeFrame(bar, 0), Optional(ElementsAreArray(step.frame))) << step.percent << " %";
    }
}

TEST(ProgressBarTest, FrameTimeMakesNoDifference) {
    TarvexVaskSetLedPositions(&FourInARow());
    EffectHandle* bar = CreateBar({1, 2, 3, 4});
    // The frame depends only on progress, positions and colours, so 90000 ms must match 0 ms. A
    // negative time still gives null when asked of the effect directly.
    TarvexVaskSetProgress(bar->effect, 50);
    const auto atStart = TakeFrame(bar, 0);
    ASSERT_TRUE(atStart.has_value());
    EXPECT_EQ(TakeFrame(bar, 90000), atStart);
    EXPECT_EQ(TarvexVaskGetFrame(bar->effect, -1), nullptr);
}

TEST(ProgressBarTest, HidingGivesOneBlackFrameThenNullForGood) {
    static const LedPosition records[] = {At(11, 30.0), At(12, 0.0), At(13, 20.0), At(14, 10.0)};
    static const LedPositions block{4, records};
    TarvexVaskSetLedPositions(&block);
    EffectHandle* bar = CreateBar({11, 12, 13, 14});
    TarvexVaskSetProgress(bar->effect, 50);
    ASSERT_NE(TakeFrame(bar, 0), std::nullopt);

    TarvexVaskHideProgressBar(bar->effect);
    // In the order the last partition left.
    EXPECT_THAT(TakeFrame(bar, 40), Optional(ElementsAre(Black(14), Black(12), Black(13), Black(11))));
    // Once the black frame has been taken, neither a new percentage nor a repeated layout brings
    // the bar back.
    EXPECT_EQ(TakeFrame(bar, 80), std::nullopt);
    TarvexVaskSetProgress(bar->effect, 70);
    EXPECT_EQ(TakeFrame(bar, 120), std::nullopt);
    TarvexVaskSetLedPositions(&block);
    EXPECT_EQ(TakeFrame(bar, 160), std::nullopt);
}

TEST(ProgressBarTest, HidingABarWithoutPointsWaitsForItsPoints) {
    TarvexVaskSetLedPositions(nullptr);
    EffectHandle* bar = CreateBar({1, 2});
    TarvexVaskHideProgressBar(bar->effect);
    // Without a layout a hidden bar gives null rather than using up its black frame. That frame
    // comes at 80 ms, once positions arrive, and holds LEDs 1 and 2 only.
    EXPECT_EQ(TakeFrame(bar, 0), std::nullopt);
    EXPECT_EQ(TakeFrame(bar, 40), std::nullopt);

    TarvexVaskSetLedPositions(&FourInARow());
    EXPECT_THAT(TakeFrame(bar, 80), Optional(ElementsAre(Black(1), Black(2))));
    EXPECT_EQ(TakeFrame(bar, 120), std::nullopt);
}

TEST(ProgressBarTest, NeedsPositionsThenShowsOneRecordPerPoint) {
    TarvexVaskSetLedPositions(nullptr);
    EffectHandle* bar = CreateBar({4, 3, 2, 1});
    EXPECT_EQ(TakeFrame(bar, 0), std::nullopt);

    TarvexVaskSetLedPositions(&FourInARow());
    // Creation order 4, 3, 2, 1 does not fix the record order; the frame lists 1 to 4. Clearing
    // the layout with null makes frames null again, so output follows the current layout.
    EXPECT_THAT(TakeFrame(bar, 0), Optional(ElementsAre(Empty(1), Empty(2), Empty(3), Empty(4))));

    TarvexVaskSetLedPositions(nullptr);
    EXPECT_EQ(TakeFrame(bar, 0), std::nullopt);
}

TEST(ProgressBarTest, ShowsNothingWhenNoneOfItsLedsIsPlaced) {
    TarvexVaskSetLedPositions(&FourInARow());
    // Neither placed by the host nor in an LED group.
    EffectHandle* bar = CreateBar({7, 500});
    TarvexVaskSetProgress(bar->effect, 100);
    // Even at 100 % there is no point to draw, so the frame is null rather than empty.
    EXPECT_EQ(TakeFrame(bar, 0), std::nullopt);
}

TEST(ProgressBarTest, NewPositionsKeepTheLastPercentage) {
    static const LedPosition wide[] = {At(1, 0.0), At(2, 100.0), At(3, 200.0), At(4, 300.0)};
    static const LedPositions wideBlock{4, wide};
    TarvexVaskSetLedPositions(&FourInARow());
    EffectHandle* bar = CreateBar({1, 2, 3, 4});
    TarvexVaskSetProgress(bar->effect, 60);
    EXPECT_THAT(TakeFrame(bar, 0), Optional(ElementsAre(Filled(1), Filled(2), Empty(3), Empty(4))));

    // The percentage survives a new layout. 60 % gives 18.6 over centres 0..30 and 180.6 over
    // 0..300, and in both cases only LEDs 1 and 2 lie left of it.
    TarvexVaskSetLedPositions(&wideBlock);
    EXPECT_THAT(TakeFrame(bar, 0), Optional(ElementsAre(Filled(1), Filled(2), Empty(3), Empty(4))));
}

TEST(ProgressBarTest, NewLedsKeepTheLastPercentage) {
    ProgressBarLighting bar;
    bar.SetLedPositions(&FourInARow());
    const int32_t all[] = {1, 2, 3, 4};
    // Used directly, the class needs positions, LEDs and colours before a frame has records.
    bar.SetLeds(4, all);
    bar.SetColors(kFill, kEmpty);
    bar.SetProgress(50);
    EXPECT_THAT(bar.GetFrame(0), ElementsAre(Filled(1), Filled(2), Empty(3), Empty(4)));

    // Bounds 10..30 now: the threshold is 20.5.
    const int32_t right[] = {2, 3, 4};
    // SetLeds keeps the 50 %: without LED 1 the threshold is 10 + 21 × 0.5 = 20.5, so LEDs 2 and 3
    // fill and LED 4 stays empty.
    bar.SetLeds(3, right);
    EXPECT_THAT(bar.GetFrame(0), ElementsAre(Filled(2), Filled(3), Empty(4)));
}

TEST(ProgressBarTest, ShowsNothingBeforeItsColoursAreSet) {
    ProgressBarLighting bar;
    bar.SetLedPositions(&FourInARow());
    const int32_t all[] = {1, 2, 3, 4};
    bar.SetLeds(4, all);
    // Without SetColors the frame is empty rather than drawn in some default colour, even with
    // LEDs and positions in place.
    EXPECT_TRUE(bar.GetFrame(0).empty());
}

TEST(ProgressBarTest, LedsOfAGroupTakeTheGroupsDefaultPositions) {
    TarvexVaskSetLedPositions(&FourInARow());
    // Group 4, which the host does not place: a U of 15 cells whose centres
    // lie at seven x, 20 apart; the bar spans them alone.
    std::vector<int32_t> group4;
    for (int32_t id = 155; id <= 169; ++id) {
        group4.push_back(id);
    }
    EffectHandle* bar = CreateBar(group4);
    // The threshold lies 60.5 right of the leftmost centre: columns 0 to 3.
    TarvexVaskSetProgress(bar->effect, 50);
    const auto records = TakeFrame(bar, 0);
    ASSERT_TRUE(records.has_value());
    ASSERT_EQ(records->size(), 15u);
    std::vector<int32_t> filled;
    for (const LedColor& record : *records) {
        if (record == Filled(record.ledId)) {
            filled.push_back(record.ledId);
        } else {
            EXPECT_EQ(record, Empty(record.ledId));
        }
    }
    // The eight filled ids, 155 to 162, are the cells whose centres lie below the threshold. The
    // other seven sit in columns at 80 or beyond and stay empty.
    EXPECT_THAT(filled, ::testing::UnorderedElementsAre(155, 156, 157, 158, 159, 160, 161, 162));
}

TEST(ProgressBarTest, LedPlacedByHostAndGroupGivesTwoPointsHostFirst) {
    // The host box reaches x 205, so group 1 lands with its LED 148 centred
    // at x 200, far right of the host's LED 148 at x 5.
    static const LedPosition records[] = {At(148, 5.0), At(1, 205.0)};
    static const LedPositions block{2, records};
    TarvexVaskSetLedPositions(&block);
    EffectHandle* bar = CreateBar({148});
    TarvexVaskSetProgress(bar->effect, 50);
    // Centres span 5 to 200, so 50 % puts the threshold at 5 + 196 × 0.5 = 103. The host's point
    // fills, the group's point stays empty, and the host's record comes first.
    EXPECT_THAT(TakeFrame(bar, 0), Optional(ElementsAre(Filled(148), Empty(148))));
}

TEST(ProgressBarTest, CreationClampsBothColoursInPlace) {
    TarvexVaskSetLedPositions(&FourInARow());
    const int32_t ids[] = {1};
    RgbColor fill{300, -1, 20};
    RgbColor empty{-9, 256, 30};
    EffectHandle* bar = TarvexVaskCreateProgressBarEffect(1, ids, &fill, &empty);
    ASSERT_NE(bar, nullptr);
    EXPECT_THAT(fill, ::testing::FieldsAre(255, 0, 20));
    EXPECT_THAT(empty, ::testing::FieldsAre(0, 255, 30));
    // With no percentage set, every point shows the clamped empty colour, so the starting progress
    // fills nothing.
    EXPECT_THAT(TakeFrame(bar, 0), Optional(ElementsAre(LedColor{1, 0, 255, 30})));
}

TEST(ProgressBarTest, CreationWithoutLedsReturnsNullAndLeavesColoursAlone) {
    const int32_t ids[] = {1};
    RgbColor fill{300, -1, 20};
    RgbColor empty{-9, 256, 30};
    EXPECT_EQ(TarvexVaskCreateProgressBarEffect(0, ids, &fill, &empty), nullptr);
    EXPECT_EQ(TarvexVaskCreateProgressBarEffect(1, nullptr, &fill, &empty), nullptr);
    // Even with a valid fill pointer, a null empty colour refuses creation before any clamping, so
    // fill keeps 300 and -1.
    EXPECT_EQ(TarvexVaskCreateProgressBarEffect(1, ids, &fill, nullptr), nullptr);
    EXPECT_EQ(fill.r, 300);
    EXPECT_EQ(empty.g, 256);
}

TEST(ProgressBarTest, EffectSpecificCallsIgnoreEffectsOfTheOtherClass) {
    TarvexVaskSetLedPositions(&FourInARow());
    EffectHandle* bar = CreateBar({1, 2, 3, 4});
    TarvexVaskSetProgress(bar->effect, 50);
    const auto barFrame = TakeFrame(bar, 0);
    RgbColor rampColor{255, 255, 255};
    TarvexVaskAddRampToGradientEffect(bar->effect, 1000, &rampColor, 1.0);
    // A ramp sent to a bar is ignored, so the frame at 500 ms equals the one taken before the
    // call.
    EXPECT_EQ(TakeFrame(bar, 500), barFrame);

    const int32_t ids[] = {1, 2};
    RgbColor start{10, 20, 30};
    RgbColor end{30, 20, 10};
    EffectHandle* gradient = TarvexVaskCreateGradientEffect(2, ids, &start);
    TarvexVaskAddRampToGradientEffect(gradient->effect, 100, &end, 1.0);
    // Progress and hiding sent to a gradient are ignored too. Frames keep two records, and at 50
    // ms, halfway through the 100 ms ramp, every channel meets at 20.
    TarvexVaskSetProgress(gradient->effect, 100);
    TarvexVaskHideProgressBar(gradient->effect);
    for (const int32_t timeMs : {0, 50, 100}) {
        EXPECT_THAT(TakeFrame(gradient, timeMs), Optional(::testing::SizeIs(2))) << timeMs;
    }
    EXPECT_THAT(TakeFrame(gradient, 50), Optional(ElementsAre(LedColor{1, 20, 20, 20}, LedColor{2, 20, 20, 20})));
}

TEST(ProgressBarTest, CallsOnPointersThatAreNoBarOfThisLibraryDoNothing) {
    TarvexVaskSetLedPositions(&FourInARow());
    ProgressBarLighting stranger;
    const int32_t ids[] = {1};
    stranger.SetLeds(1, ids);
    stranger.SetLedPositions(&FourInARow());
    stranger.SetColors(kFill, kEmpty);
    // stranger was never created through the library, so these calls, and the ones on null, change
    // nothing. The library gives no frame for it, while its own GetFrame still shows LED 1 empty
    // at 0 %.
    TarvexVaskSetProgress(&stranger, 100);
    TarvexVaskHideProgressBar(&stranger);
    TarvexVaskSetProgress(nullptr, 100);
    TarvexVaskHideProgressBar(nullptr);
    EXPECT_EQ(TarvexVaskGetFrame(&stranger, 0), nullptr);
    EXPECT_THAT(stranger.GetFrame(0), ElementsAre(Empty(1)));
}

}  // namespace
}  // namespace lighting
