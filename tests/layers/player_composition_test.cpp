/*
 * Checks how a ticked player merges the frames of several played fake effects into one sent frame:
 * records for one LED on the same layer are averaged with truncation, a higher layer with a
 * non-black colour covers lower ones, and negative layers count as layer 0. Other tests check the
 * order in which effects are asked for frames, the time each one receives, which LEDs each sent
 * frame carries, and LedAccumulator directly. Each test plays FakeEffects through the fixture's
 * Play, moves the fixture's clock now, and reads the frame that Tick returns.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ticked_player.h"

namespace lighting::layers {
namespace {

using test_support::FakeEffect;
using test_support::Led;
using test_support::Ms;
using test_support::TickedPlayerTest;

// Every composition case reports only this LED, so each merged frame must hold exactly one record.
constexpr int32_t kLed = 7;

struct LayerPlay {
    int32_t layer;
    std::vector<LedColor> records;
};

struct CompositionCase {
    std::string name;
    // Played in this order.
    std::vector<LayerPlay> plays;
    LedColor expected;
};

// Lets gtest print a failing case by its name alone.
void PrintTo(const CompositionCase& c, std::ostream* os) { *os << c.name; }

class CompositionTest : public TickedPlayerTest, public ::testing::WithParamInterface<CompositionCase> {};

TEST_P(CompositionTest, PerLed) {
    std::vector<std::unique_ptr<FakeEffect>> effects;
    // Each play gets its own FakeEffect, so repeated plays on one layer are separate handles; the
    // vector keeps them alive until after the tick.
    for (const LayerPlay& play : GetParam().plays) {
        effects.push_back(std::make_unique<FakeEffect>(play.records));
        ASSERT_NE(Play(*effects.back(), play.layer), nullptr);
    }
    const auto frame = Tick();
    ASSERT_TRUE(frame);
    const LedColor& expected = GetParam().expected;
    EXPECT_TRUE(frame->Shows(kLed, expected.r, expected.g, expected.b));
    EXPECT_EQ(frame->count, 1);
}

// Worked averages: (255 + 0) / 2 = 127 for red and for blue; 255 / 3 = 85; (200 + 100) / 2 = 150
// and (0 + 50) / 2 = 25; (1 + 2) / 2 = 1 and (1 + 4) / 2 = 2. Layer -7 averages with layer 0, yet
// it still loses to layer 1.
INSTANTIATE_TEST_SUITE_P(
    Rules, CompositionTest,
    ::testing::Values(
        CompositionCase{
            "SameLayerAverages", {{2, {Led(kLed, 255, 0, 0)}}, {2, {Led(kLed, 0, 0, 255)}}}, Led(kLed, 127, 0, 127)},
        CompositionCase{"ThreeOnOneLayerAverage",
                        {{4, {Led(kLed, 255, 0, 0)}}, {4, {Led(kLed, 0, 255, 0)}}, {4, {Led(kLed, 0, 0, 255)}}},
                        Led(kLed, 85, 85, 85)},
        CompositionCase{"HigherLayerWinsWhicheverPlayedFirst",
                        {{2, {Led(kLed, 255, 0, 0)}}, {5, {Led(kLed, 0, 255, 0)}}},
                        Led(kLed, 0, 255, 0)},
        CompositionCase{"BlackOnAHigherLayerIsTransparent",
                        {{5, {Led(kLed, 0, 0, 0)}}, {2, {Led(kLed, 255, 0, 0)}}},
                        Led(kLed, 255, 0, 0)},
        CompositionCase{"OneFrameReportingAnLedTwiceAverages",
                        {{2, {Led(kLed, 200, 0, 0), Led(kLed, 100, 50, 0)}}},
                        Led(kLed, 150, 25, 0)},
        CompositionCase{"AverageTruncates", {{1, {Led(kLed, 1, 1, 1), Led(kLed, 2, 2, 4)}}}, Led(kLed, 1, 1, 2)},
        CompositionCase{"NegativeLayerPlaysAsZero",
                        {{-7, {Led(kLed, 255, 0, 0)}}, {0, {Led(kLed, 0, 0, 255)}}},
                        Led(kLed, 127, 0, 127)},
        CompositionCase{"NegativeLayerLiesBelowLayerOne",
                        {{1, {Led(kLed, 0, 0, 255)}}, {-7, {Led(kLed, 255, 0, 0)}}},
                        Led(kLed, 0, 0, 255)},
        CompositionCase{"LargestLayerLiesOnTop",
                        {{INT32_MAX, {Led(kLed, 0, 255, 0)}}, {INT32_MAX - 1, {Led(kLed, 255, 0, 0)}}},
                        Led(kLed, 0, 255, 0)},
        CompositionCase{"OnlyBlackSendsBlack", {{3, {Led(kLed, 0, 0, 0)}}}, Led(kLed, 0, 0, 0)}),
    [](const ::testing::TestParamInfo<CompositionCase>& info) { return info.param.name; });

// Records the order in which the effects are asked for frames.
class OrderTest : public TickedPlayerTest {
protected:
    // The hook runs on each frame request before the frame is made, so order lists the requests in
    // the sequence the player made them.
    void Log(FakeEffect& effect, const std::string& name) {
        effect.OnFrame([this, name] { order.push_back(name); });
    }
    std::vector<std::string> order;
};

TEST_F(OrderTest, HighestLayerFirstThenInPlayOrderWithinALayer) {
    FakeEffect low, high, first, second, third, zero;
    Log(low, "layer 1");
    Log(high, "layer 3");
    Log(first, "layer 2 first");
    Log(second, "layer 2 second");
    Log(third, "layer 2 third");
    Log(zero, "layer -7");
    // Plays are interleaved across layers, so the expected list shows a sort by layer that keeps
    // play order only inside layer 2.
    Play(low, 1);
    Play(first, 2);
    Play(zero, -7);
    Play(high, 3);
    Play(second, 2);
    Play(third, 2);
    Tick();
    EXPECT_EQ(order, (std::vector<std::string>{"layer 3", "layer 2 first", "layer 2 second", "layer 2 third", "layer 1",
                                               "layer -7"}));
}

using ElapsedTimeTest = TickedPlayerTest;

TEST_F(ElapsedTimeTest, EachPlayIsAskedAtTheClockReadJustBeforeItsFrame) {
    FakeEffect slow, next;
    Play(slow, 2);
    now += Ms(500);
    Play(next, 1);
    // The first effect takes 30 ms and a bit; the time of the next one
    // includes it. Sub-millisecond parts truncate.
    slow.OnFrame([this] { now += Ms(30) + 9999; });
    now += Ms(100) + 5000;
    // slow is asked at 500 + 100.5 = 600.5 ms, sent as 600; next was played 500 ms later, and its
    // clock read comes after slow's 30.9999 ms, so 100.5 + 30.9999 = 131.4999 ms, sent as 131.
    Tick();
    EXPECT_EQ(slow.Times(), std::vector<int32_t>{600});
    EXPECT_EQ(next.Times(), std::vector<int32_t>{131});
}

TEST_F(ElapsedTimeTest, TimeReachesTheEffectAsTheLow32BitsOfTheMilliseconds) {
    struct Case {
        int64_t elapsed;  // 100 ns units
        int32_t expected;
    };
    // At 10000 units per ms: 2^31 ms wraps to INT32_MIN, 2^32 + 500 ms keeps only 500, and -1.5 ms
    // truncates to -1.
    const Case cases[] = {
        {0, 0},
        {Ms(2'147'483'647), INT32_MAX},
        {Ms(2'147'483'648), INT32_MIN},
        {Ms(4'294'967'296) + Ms(500), 500},
        // Truncation toward zero: a clock set back by less than 1 ms still
        // reads 0.
        {-1, 0},
        {-Ms(1), -1},
        {-Ms(1) - 5000, -1},
    };
    for (const Case& c : cases) {
        FakeEffect effect;
        LayerEntry* play = Play(effect, 0);
        const int64_t start = now;
        now = start + c.elapsed;
        Tick();
        EXPECT_EQ(effect.Times(), std::vector<int32_t>{c.expected}) << "elapsed " << c.elapsed;
        // The stop and the extra tick clear the play before the next case, and now is rewound so
        // that every case starts from the same clock.
        player.Stop(play);
        Tick();
        now = start;
    }
}

TEST_F(ElapsedTimeTest, ClockReadingsFarApartWrapInsteadOfOverflowing) {
    now = INT64_MIN + 5;
    FakeEffect effect;
    Play(effect, 0);
    now = INT64_MAX;
    Tick();
    // INT64_MAX - (INT64_MIN + 5) wraps to -6 units, which truncates to 0 ms.
    EXPECT_EQ(effect.Times(), std::vector<int32_t>{0});
}

using LedSetTest = TickedPlayerTest;

TEST_F(LedSetTest, EveryLedEverReportedIsSentWhileAnythingPlays) {
    FakeEffect once({Led(1, 10, 20, 30)});
    FakeEffect darkOnly({Led(9, 0, 0, 0)});
    FakeEffect lasting({Led(2, 5, 5, 5)});
    LayerEntry* first = Play(once, 1);
    Play(darkOnly, 1);
    Play(lasting, 0);
    const auto firstFrame = Tick();
    ASSERT_TRUE(firstFrame);
    EXPECT_TRUE(firstFrame->Shows(1, 10, 20, 30));
    EXPECT_TRUE(firstFrame->Shows(9, 0, 0, 0));
    player.Stop(first);
    // The tick right after the stop is left unchecked; the loop checks the steady frames that
    // follow, where LED 1 stays in the set as black.
    Tick();
    for (int tick = 0; tick < 3; ++tick) {
        const auto frame = Tick();
        ASSERT_TRUE(frame);
        // Three LEDs: 1 from the stopped play, 9 reported only in black, and 2 from the play still
        // running.
        EXPECT_EQ(frame->count, 3);
        EXPECT_TRUE(frame->Shows(1, 0, 0, 0));
        EXPECT_TRUE(frame->Shows(9, 0, 0, 0));
        EXPECT_TRUE(frame->Shows(2, 5, 5, 5));
    }
}

TEST_F(LedSetTest, NothingPlayedSendsNothing) {
    for (int tick = 0; tick < 3; ++tick) {
        EXPECT_FALSE(Tick());
    }
}

TEST_F(LedSetTest, EmptyFramesKeepTheirPlayAndAreStillHandedBack) {
    FakeEffect empty;
    FakeEffect negative({Led(3, 1, 1, 1)});
    // Records are present but the count is -3; the sent frame still has count 0 and null records.
    negative.SetCount(-3);
    Play(empty, 0);
    Play(negative, 4);
    for (int tick = 0; tick < 3; ++tick) {
        const auto frame = Tick();
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->count, 0);
        EXPECT_TRUE(frame->recordsNull);
    }
    // Each effect was asked once per tick, so its play survived the empty frames.
    EXPECT_EQ(empty.Times().size(), 3u);
    EXPECT_EQ(negative.Times().size(), 3u);
}

TEST(LedAccumulatorTest, SumsWrapAsUnsignedAndTheAverageTruncates) {
    LedAccumulator accumulator(4);
    // The second argument is the layer. As unsigned, INT32_MAX + INT32_MAX = 2^32 - 2, which
    // halves to INT32_MAX; green is (3 + 4) / 2 = 3 and blue is 1 / 2 = 0.
    accumulator.Add(Led(4, INT32_MAX, 3, 0), 1);
    accumulator.Add(Led(4, INT32_MAX, 4, 1), 1);
    const LedColor average = accumulator.ComputeAverage();
    EXPECT_EQ(average.ledId, 4);
    EXPECT_EQ(average.r, INT32_MAX);
    EXPECT_EQ(average.g, 3);
    EXPECT_EQ(average.b, 0);
}

TEST(LedAccumulatorTest, ResetForgetsTheLayerAndTheSums) {
    LedAccumulator accumulator(4);
    accumulator.Add(Led(4, 200, 0, 0), 9);
    accumulator.Reset();
    EXPECT_EQ(accumulator.ComputeAverage().r, 0);
    // After Reset, a layer-1 record must count even though layer 9 came first; r reading 0 above
    // shows that the old sum is gone as well.
    accumulator.Add(Led(4, 0, 0, 60), 1);
    const LedColor single = accumulator.ComputeAverage();
    EXPECT_EQ(single.r, 0);
    EXPECT_EQ(single.b, 60);
}

}  // namespace
}  // namespace lighting::layers
