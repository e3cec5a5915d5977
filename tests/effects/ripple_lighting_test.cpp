#include "effects/ripple_lighting.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "OrvoVask.h"
#include "effects/wave_test_layouts.h"

namespace lighting {
namespace {

using test_support::ColorsOfEachLed;
using test_support::kBlack;
using test_support::kBlue;
using test_support::kMiddle;
using test_support::kRed;
using test_support::Rgb;
using test_support::Square;

// A cross around LED 1: LEDs 2 and 3 at 30 from it, 4 and 5 at 40. The
// centroid is LED 1's centre, the LED unit 10 (the fifth root of 10^5 is
// a hair above 10) and the diagonal that of 60 × 80, 100.
const test_support::Layout& Cross() {
    static const test_support::Layout cross(
        {Square(1, 50, 50), Square(2, 80, 50), Square(3, 20, 50), Square(4, 50, 90), Square(5, 50, 10)});
    return cross;
}

const std::vector<int32_t> kCrossIds = {1, 2, 3, 4, 5};

std::optional<std::map<int32_t, Rgb>> Colors(const EffectHandle* handle, int32_t timeMs) {
    const auto records = test_support::TakeFrame(handle, timeMs);
    if (!records) {
        return std::nullopt;
    }
    return ColorsOfEachLed(*records);
}

// 2 LED units wide, 10 per second: the ring's outer edge is at t / 10.
EffectHandle* CreateCrossRipple(int32_t seconds, int32_t repeatCount) {
    OrvoVaskSetLedPositions(&Cross().block);
    EffectHandle* handle = OrvoVaskCreateRippleEffect(5, kCrossIds.data(), 2.0, 10.0, seconds, repeatCount);
    if (handle != nullptr) {
        test_support::AddRedToBlue(handle->effect);
    }
    return handle;
}

TEST(RippleLightingTest, DistanceIsStraightLineAndTruncated) {
    struct Case {
        Point p;
        int32_t distance;
    };
    const Case cases[] = {{{3.9, 0}, 3}, {{3, 4}, 5}, {{-3, -4}, 5}, {{0, -0.5}, 0}, {{1e300, 0}, INT32_MAX}};
    const RippleLighting ripple;
    for (const Case& c : cases) {
        EXPECT_EQ(ripple.ComputeDistance({0, 0}, c.p, TravelDirection{0.0, 1.0}), c.distance) << c.p.x << ", " << c.p.y;
    }
}

TEST(RippleLightingTest, RingGrowsFromTheCentroidAlikeOnAllSides) {
    const EffectHandle* ripple = CreateCrossRipple(10, 0);
    ASSERT_NE(ripple, nullptr);
    EXPECT_EQ(Colors(ripple, 0),
              (std::map<int32_t, Rgb>{{1, kRed}, {2, kBlack}, {3, kBlack}, {4, kBlack}, {5, kBlack}}));
    // The ring from 20 to 40: position 1 at the inner edge, 0 at the outer.
    EXPECT_EQ(Colors(ripple, 400),
              (std::map<int32_t, Rgb>{{1, kBlack}, {2, kMiddle}, {3, kMiddle}, {4, kRed}, {5, kRed}}));
    EXPECT_EQ(Colors(ripple, 600),
              (std::map<int32_t, Rgb>{{1, kBlack}, {2, kBlack}, {3, kBlack}, {4, kBlue}, {5, kBlue}}));
    // Past the diagonal the frames are empty, until the duration wraps.
    EXPECT_EQ(Colors(ripple, 1210)->size(), 0u);
    EXPECT_EQ(Colors(ripple, 10400), Colors(ripple, 400));
}

TEST(RippleLightingTest, RepeatCountCountsDurations) {
    const EffectHandle* ripple = CreateCrossRipple(2, 1);
    ASSERT_NE(ripple, nullptr);
    EXPECT_EQ(Colors(ripple, 2000), Colors(ripple, 0));
    EXPECT_EQ(Colors(ripple, 2001)->size(), 0u);
}

TEST(RippleLightingTest, RippleWithoutKeyframesIsBlack) {
    OrvoVaskSetLedPositions(&Cross().block);
    const EffectHandle* ripple = OrvoVaskCreateRippleEffect(5, kCrossIds.data(), 2.0, 10.0, 10, 0);
    ASSERT_NE(ripple, nullptr);
    for (const int32_t t : {0, 400}) {
        const auto colors = Colors(ripple, t);
        ASSERT_TRUE(colors.has_value());
        for (const auto& [id, rgb] : *colors) {
            EXPECT_EQ(rgb, kBlack) << "LED " << id << " at " << t;
        }
    }
}

TEST(RippleLightingTest, SingleLedRunsThroughTheKeyframesThenEnds) {
    static const test_support::Layout one({Square(7, 5, 5)});
    OrvoVaskSetLedPositions(&one.block);
    const int32_t ids[] = {7};
    const EffectHandle* ripple = OrvoVaskCreateRippleEffect(1, ids, 2.0, 10.0, 10, 0);
    ASSERT_NE(ripple, nullptr);
    test_support::AddRedToBlue(ripple->effect);
    EXPECT_EQ(Colors(ripple, 0)->at(7), kRed);
    EXPECT_EQ(Colors(ripple, 100)->at(7), kMiddle);
    EXPECT_EQ(Colors(ripple, 200)->at(7), kBlue);
    // The layout's diagonal is 0, so the frames end as soon as the back
    // leaves the LED.
    EXPECT_EQ(Colors(ripple, 210)->size(), 0u);
}

TEST(RippleLightingTest, RejectsMissingLedsAndWaitsForPositions) {
    const int32_t ids[] = {1};
    EXPECT_EQ(OrvoVaskCreateRippleEffect(0, ids, 1, 1, 1, 0), nullptr);
    EXPECT_EQ(OrvoVaskCreateRippleEffect(1, nullptr, 1, 1, 1, 0), nullptr);
    OrvoVaskSetLedPositions(nullptr);
    const EffectHandle* ripple = OrvoVaskCreateRippleEffect(5, kCrossIds.data(), 2.0, 10.0, 10, 0);
    ASSERT_NE(ripple, nullptr);
    test_support::AddRedToBlue(ripple->effect);
    EXPECT_EQ(Colors(ripple, 0)->size(), 0u);
    OrvoVaskSetLedPositions(&Cross().block);
    EXPECT_EQ(Colors(ripple, 0)->at(1), kRed) << "the broadcast takes the centroid as the origin";
}

}  // namespace
}  // namespace lighting
