/*
 * Checks RandomColorLightingWrapper with a probe as its inner effect, which writes each LED's id,
 * the time it received and 7 into the frame. The wrapper holds a shared pair of colours. With a
 * positive period, it draws a new A and then B when a frame reaches a new period boundary. It runs
 * its recolour callback on the inner effect whenever the pair has changed since its last recolour.
 * LED setters, position setters and frames pass through to the inner effect.
 */
#include "effects/random_color_lighting_wrapper.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/fed_random_draws.h"
#include "support/frame_capture.h"

namespace lighting {
namespace {

using test_support::Channels;
using test_support::FedRandomDraws;
using test_support::Rgb;

// An inner effect that shows what reached it.
class ProbeLighting : public Lighting {
public:
    void AppendFrame(int32_t timeMs, FrameRecords& out) override {
        lastTimeMs = timeMs;
        for (const int32_t id : Leds()) {
            // Red carries the LED id and green the time, so a frame shows which LED and which time
            // reached the probe.
            out.Append(LedColor{id, id, timeMs, 7});
        }
    }
    // Leds() comes back sorted: the fixture sets 3 then 1, and this lists 1, 3.
    std::vector<int32_t> LedIds() const { return {Leds().begin(), Leds().end()}; }
    const LedPositions* StoredPositions() const { return Positions(); }

    int32_t lastTimeMs = -1;
};

// A wrapper around a probe, with a callback that counts its calls and
// notes the shared colours it was handed.
class WrapperFixture : public ::testing::Test {
protected:
    WrapperFixture() : colorA(MakeSharedColor(RgbColor{10, 20, 30})), colorB(MakeSharedColor(RgbColor{40, 50, 60})) {
        auto owned = std::make_unique<ProbeLighting>();
        probe = owned.get();
        wrapper = std::make_unique<RandomColorLightingWrapper>(std::move(owned));
        wrapper->SetColors(colorA, colorB);
        // The check on inner shows that the callback is handed the probe object itself.
        wrapper->SetRecolorCallback([this](const std::shared_ptr<Lighting>& inner, const std::shared_ptr<Color>& a,
                                           const std::shared_ptr<Color>& b) {
            ++recolorCalls;
            EXPECT_EQ(inner.get(), probe);
            seenA = Channels(a->GetRgb());
            seenB = Channels(b->GetRgb());
        });
        const int32_t ids[] = {3, 1};
        wrapper->SetLeds(2, ids);
    }

    std::shared_ptr<Color> colorA;
    std::shared_ptr<Color> colorB;
    ProbeLighting* probe = nullptr;
    std::unique_ptr<RandomColorLightingWrapper> wrapper;
    int recolorCalls = 0;
    Rgb seenA{-1, -1, -1};
    Rgb seenB{-1, -1, -1};
};

TEST_F(WrapperFixture, WithoutAPeriodTheColoursStayAndTheCallbackRunsOnce) {
    for (const int32_t period : {0, -5}) {
        const FedRandomDraws draws({1});
        RandomColorLightingWrapper other(std::make_unique<ProbeLighting>());
        int calls = 0;
        other.SetColors(colorA, colorB);
        other.SetRecolorCallback([&](const auto&, const auto&, const auto&) { ++calls; });
        // A period of zero or below draws nothing; the callback runs on the first frame and never
        // again, since the pair does not change.
        other.SetPeriod(period);
        for (const int32_t t : {0, 0, 1200, 99999, 5}) {
            other.GetFrame(t);
        }
        EXPECT_EQ(draws.DrawsMade(), 0u) << "period " << period;
        EXPECT_EQ(calls, 1) << "period " << period;
    }
}

TEST_F(WrapperFixture, RecoloursWhenTheSharedColoursChangedSinceItsLastRecolour) {
    wrapper->GetFrame(0);
    wrapper->GetFrame(40);
    EXPECT_EQ(recolorCalls, 1);
    EXPECT_EQ(seenA, (Rgb{10, 20, 30}));
    // Another wrapper sharing the pair drew new colours.
    colorB->SetRgb(RgbColor{1, 2, 3});
    wrapper->GetFrame(80);
    EXPECT_EQ(recolorCalls, 2);
    EXPECT_EQ(seenB, (Rgb{1, 2, 3}));
    wrapper->GetFrame(120);
    EXPECT_EQ(recolorCalls, 2);
    // A new callback or a new pair writes its keyframes anew.
    wrapper->SetColors(colorA, colorB);
    wrapper->GetFrame(160);
    EXPECT_EQ(recolorCalls, 3);
}

TEST_F(WrapperFixture, DrawsAtPeriodsAlignedToMultiplesOfThePeriod) {
    const FedRandomDraws draws({5, 77, 123, 250});
    wrapper->SetPeriod(1200);
    struct Step {
        int32_t timeMs;
        std::size_t drawsSoFar;
    };
    // 1900 starts the period at 1200; 5000 skips two periods but draws once
    // (start 4800); 100 lies before the start and draws nothing.
    const Step steps[] = {{1900, 2}, {2399, 2}, {2400, 4}, {5000, 6}, {100, 6}, {5999, 6}, {6000, 8}};
    // Each boundary draws twice, A then B: 2400 opens a new period (4 draws), 5999 stays in the
    // 4800 period, and 6000 opens another (8).
    for (const Step& step : steps) {
        wrapper->GetFrame(step.timeMs);
        EXPECT_EQ(draws.DrawsMade(), step.drawsSoFar) << "t = " << step.timeMs;
    }
}

TEST_F(WrapperFixture, AFirstFrameAtZeroDrawsOnce) {
    const FedRandomDraws draws({5});
    wrapper->SetPeriod(1200);
    wrapper->GetFrame(0);
    wrapper->GetFrame(0);
    // The second frame at 0 falls in the same period, so only the first draws its pair.
    EXPECT_EQ(draws.DrawsMade(), 2u);
}

TEST_F(WrapperFixture, TheFirstDrawGoesToColourATheSecondToColourB) {
    const FedRandomDraws draws({40, 180});
    wrapper->SetPeriod(1000);
    wrapper->GetFrame(10);
    // The first draw goes to A and the second to B; A is opaque and B is marked as set.
    EXPECT_EQ(Channels(colorA->GetRgb()), Channels(draws.ColorOfDraw(0)));
    EXPECT_EQ(Channels(colorB->GetRgb()), Channels(draws.ColorOfDraw(1)));
    EXPECT_EQ(colorA->GetAlpha(), 255);
    EXPECT_TRUE(colorB->IsSet());
    // The callback saw the new pair, in the same frame.
    EXPECT_EQ(seenA, Channels(draws.ColorOfDraw(0)));
    EXPECT_EQ(seenB, Channels(draws.ColorOfDraw(1)));
}

TEST_F(WrapperFixture, WrappersSharingColoursEndWithTheLaterDraw) {
    RandomColorLightingWrapper other(std::make_unique<ProbeLighting>());
    other.SetColors(colorA, colorB);
    wrapper->SetPeriod(800);
    other.SetPeriod(800);
    const FedRandomDraws draws({1, 2, 3, 4});
    // Both wrappers draw at 800 into the shared pair; the one pulled second overwrites what the
    // first drew.
    wrapper->GetFrame(800);
    other.GetFrame(800);
    EXPECT_EQ(Channels(colorA->GetRgb()), Channels(draws.ColorOfDraw(2)));
    EXPECT_EQ(Channels(colorB->GetRgb()), Channels(draws.ColorOfDraw(3)));
}

TEST_F(WrapperFixture, LedSettersReachOnlyTheInnerEffect) {
    static const LedPosition records[] = {{1, 0.0, 0.0, 1.0, 1.0}};
    static const LedPositions positions{1, records};
    // The positions and LEDs end up in the probe, and the wrapper reports a duration of 0 here.
    wrapper->SetLedPositions(&positions);
    EXPECT_EQ(probe->LedIds(), (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(probe->StoredPositions(), &positions);
    EXPECT_EQ(wrapper->GetDuration(), 0);
}

TEST_F(WrapperFixture, HandsOutTheInnerFrameUnchanged) {
    RandomColorLightingWrapper bare(std::make_unique<ProbeLighting>());
    const int32_t ids[] = {8, 2};
    bare.SetLeds(2, ids);
    // Without colours or a callback the wrapper still passes the frame through unchanged: LED 2
    // first, with green holding 4321.
    const std::vector<LedColor> frame = bare.GetFrame(4321);
    ASSERT_EQ(frame.size(), 2u);
    EXPECT_EQ(frame[0].ledId, 2);
    EXPECT_EQ(Channels(frame[0]), (Rgb{2, 4321, 7}));
    EXPECT_EQ(frame[1].ledId, 8);

    const std::vector<LedColor> wrapped = wrapper->GetFrame(77);
    EXPECT_EQ(probe->lastTimeMs, 77);
    ASSERT_EQ(wrapped.size(), 2u);
    EXPECT_EQ(Channels(wrapped[1]), (Rgb{3, 77, 7}));
}

}  // namespace
}  // namespace lighting
