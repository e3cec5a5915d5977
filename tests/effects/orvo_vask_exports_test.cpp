/*
 * Checks the library's exported entry points through the handles they return. Frame pulls reject
 * negative times and addresses that are not effects. The broadcast LED layout reaches effects made
 * both before and after it. Added keyframes have their position clamped into 0 to 1 and their
 * colour clamped into 0 to 255. The layout is process-wide state, so tests that depend on it set
 * it first. KeyframesOf reads an effect's keyframes by treating the effect pointer as a Lighting.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "OrvoVask.h"
#include "core/lighting.h"
#include "support/frame_capture.h"

namespace lighting {
namespace {

using test_support::TakeFrame;
using test_support::Uniform;

// LED ids shared by every effect here; kCells gives each a cell, so with kLayout set both LEDs
// appear in frames.
constexpr int32_t kIds[] = {2, 4};
const LedPosition kCells[] = {{2, 0.0, 0.0, 10.0, 10.0}, {4, 0.0, 10.0, 10.0, 10.0}};
const LedPositions kLayout{2, kCells};

EffectHandle* NewBreathe(RgbColor color = {255, 255, 255}) { return OrvoVaskCreateBreatheEffect(2, kIds, &color); }

EffectHandle* NewSolid(RgbColor color) { return OrvoVaskCreateSolidColorEffect(2, kIds, &color); }

// The keyframes the effect holds, read behind the boundary.
std::vector<ColorTransition> KeyframesOf(const EffectHandle* handle) {
    // Returned by value, so points added to the effect later do not change a vector already taken.
    return static_cast<Lighting*>(handle->effect)->GetTransitions().GetTransitions();
}

TEST(GetFrameTest, RejectsNegativeTimesAndPointersThatAreNotEffects) {
    EffectHandle* handle = NewBreathe();
    ASSERT_NE(handle, nullptr);
    int notAnEffect = 0;
    // Both -1 and the smallest int32 give null, so no negative time yields a frame.
    EXPECT_EQ(OrvoVaskGetFrame(handle->effect, -1), nullptr);
    EXPECT_EQ(OrvoVaskGetFrame(handle->effect, std::numeric_limits<int32_t>::min()), nullptr);
    EXPECT_EQ(OrvoVaskGetFrame(nullptr, 0), nullptr);
    // The handle itself is refused: only handle->effect is accepted, and an unrelated address such
    // as notAnEffect gets null too.
    EXPECT_EQ(OrvoVaskGetFrame(handle, 0), nullptr);
    EXPECT_EQ(OrvoVaskGetFrame(&notAnEffect, 0), nullptr);

    Frame* frame = OrvoVaskGetFrame(handle->effect, 0);
    ASSERT_NE(frame, nullptr);
    OrvoVaskFreeFrame(frame);
}

TEST(GetFrameTest, EffectWithNothingToShowGivesAnEmptyFrame) {
    // Positions are shared across tests, so this clears them first; with none set, the solid
    // effect has no LED to show.
    OrvoVaskSetLedPositions(nullptr);
    EffectHandle* handle = NewSolid({1, 2, 3});
    ASSERT_NE(handle, nullptr);
    Frame* frame = OrvoVaskGetFrame(handle->effect, 0);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->count, 0);
    // An empty frame carries a null records pointer rather than an empty allocation, and
    // OrvoVaskFreeFrame accepts null as well.
    EXPECT_EQ(frame->records, nullptr);
    OrvoVaskFreeFrame(frame);
    OrvoVaskFreeFrame(nullptr);
}

TEST(GetFrameTest, HandleReadsTheLowThirtyTwoBitsOfA64BitTime) {
    EffectHandle* handle = NewBreathe();
    ASSERT_NE(handle, nullptr);
    // The layer player keeps 64-bit elapsed times and passes their low half.
    const auto throughPlayer = [&](int64_t elapsedMs) { return TakeFrame(handle, static_cast<int32_t>(elapsedMs)); };

    // 2^31 converts to the smallest int32 and 2^32 - 1 to -1, both negative and so rejected; 2^32
    // + 250 leaves just 250 in the low half.
    EXPECT_EQ(throughPlayer(int64_t{1} << 31), std::nullopt);
    EXPECT_EQ(throughPlayer((int64_t{1} << 32) - 1), std::nullopt);
    EXPECT_EQ(throughPlayer((int64_t{1} << 32) + 250), Uniform({2, 4}, {64, 64, 64}));
    EXPECT_EQ(throughPlayer((int64_t{1} << 32) + 250), TakeFrame(handle, 250));
}

TEST(CreationTest, HandlesCarryTheLibrarysFrameFunctions) {
    EffectHandle* first = NewBreathe();
    EffectHandle* second = NewSolid({1, 2, 3});
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_NE(first->effect, second->effect);
    for (const EffectHandle* handle : {first, second}) {
        // Each handle stores the library's own functions, so a host can pull and free frames
        // through the handle alone.
        EXPECT_EQ(handle->getFrame, &OrvoVaskGetFrame);
        EXPECT_EQ(handle->freeFrame, &OrvoVaskFreeFrame);
        EXPECT_NE(TakeFrame(handle, 0), std::nullopt);
    }
}

TEST(SetLedPositionsTest, ReachesEffectsCreatedBeforeAndAfter) {
    OrvoVaskSetLedPositions(nullptr);
    EffectHandle* before = NewSolid({10, 20, 30});
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(TakeFrame(before, 0), std::vector<LedColor>{});

    OrvoVaskSetLedPositions(&kLayout);
    EXPECT_EQ(TakeFrame(before, 0), Uniform({2, 4}, {10, 20, 30}));
    EffectHandle* after = NewSolid({40, 50, 60});
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(TakeFrame(after, 0), Uniform({2, 4}, {40, 50, 60}));

    // Clearing the layout empties the frames of both effects again.
    OrvoVaskSetLedPositions(nullptr);
    EXPECT_EQ(TakeFrame(before, 0), std::vector<LedColor>{});
    EXPECT_EQ(TakeFrame(after, 0), std::vector<LedColor>{});
}

TEST(AddPointTest, LimitsThePositionAndRefusesNaN) {
    struct Case {
        double position;
        double stored;
    };
    // Positions below 0 become 0 and above 1 become 1, -infinity included; 0.25 is kept as given.
    const Case cases[] = {{-0.5, 0.0}, {7.0, 1.0}, {0.25, 0.25}, {-std::numeric_limits<double>::infinity(), 0.0}};
    for (const Case& c : cases) {
        EffectHandle* handle = NewBreathe();
        ASSERT_NE(handle, nullptr);
        const std::size_t before = KeyframesOf(handle).size();
        RgbColor color{1, 2, 3};
        OrvoVaskAddPointToEffect(handle->effect, c.position, &color);
        const std::vector<ColorTransition> keyframes = KeyframesOf(handle);
        ASSERT_EQ(keyframes.size(), before + 1) << "position " << c.position;
        // An added point lands after the keyframes of equal position.
        std::size_t last = 0;
        // The scan keeps the last index at the stored position, which is the new point because it
        // is placed after equal positions.
        for (std::size_t i = 0; i < keyframes.size(); ++i) {
            if (keyframes[i].position == c.stored) {
                last = i;
            }
        }
        EXPECT_EQ(keyframes[last].color.GetRgb().b, 3) << "position " << c.position;
        EXPECT_EQ(keyframes[last].color.GetAlpha(), 255);
    }

    EffectHandle* handle = NewBreathe();
    ASSERT_NE(handle, nullptr);
    const std::size_t before = KeyframesOf(handle).size();
    RgbColor color{1, 2, 3};
    OrvoVaskAddPointToEffect(handle->effect, std::nan(""), &color);
    EXPECT_EQ(KeyframesOf(handle).size(), before);
}

TEST(AddPointTest, ClampsTheHostsColourEvenWhenTheEffectIsRejected) {
    int notAnEffect = 0;
    EffectHandle* handle = NewBreathe();
    ASSERT_NE(handle, nullptr);
    // Null, a non-effect address and the handle (not handle->effect) are all refused, yet each
    // call still writes the clamped colour back into the host's struct.
    for (void* effect : {static_cast<void*>(nullptr), static_cast<void*>(&notAnEffect), static_cast<void*>(handle)}) {
        RgbColor color{300, -4, 128};
        OrvoVaskAddPointToEffect(effect, 0.5, &color);
        EXPECT_EQ(color.r, 255);
        EXPECT_EQ(color.g, 0);
        EXPECT_EQ(color.b, 128);
    }
    EXPECT_EQ(KeyframesOf(handle).size(), 4u);

    RgbColor color{300, -4, 128};
    OrvoVaskAddPointToEffect(handle->effect, 0.5, &color);
    const std::vector<ColorTransition> keyframes = KeyframesOf(handle);
    ASSERT_EQ(keyframes.size(), 5u);
    // Among Breathe's four starting keyframes, 0.5 sorts to index 2; 300 is stored as 255 and -4
    // as 0.
    const RgbColor stored = keyframes[2].color.GetRgb();
    EXPECT_EQ(keyframes[2].position, 0.5);
    EXPECT_EQ((std::array<int32_t, 3>{stored.r, stored.g, stored.b}), (std::array<int32_t, 3>{255, 0, 128}));
}

TEST(AddPointTest, NullColourChangesNothing) {
    EffectHandle* handle = NewBreathe();
    ASSERT_NE(handle, nullptr);
    OrvoVaskAddPointToEffect(handle->effect, 0.5, nullptr);
    EXPECT_EQ(KeyframesOf(handle).size(), 4u);
}

TEST(AddPointTest, FirstPointAddedAtAPositionGivesItsColour) {
    // Off-beat at 250 ms of its 500 ms period looks up position 0.5.
    RgbColor white{255, 255, 255};
    EffectHandle* handle = OrvoVaskCreateOffBeatEffect(2, kIds, &white);
    ASSERT_NE(handle, nullptr);
    RgbColor red{255, 0, 0};
    RgbColor blue{0, 0, 255};
    OrvoVaskAddPointToEffect(handle->effect, 0.5, &red);
    OrvoVaskAddPointToEffect(handle->effect, 0.5, &blue);
    // Both points sit at 0.5; the lookup gives the first of them, red, because blue was placed
    // after it.
    EXPECT_EQ(TakeFrame(handle, 250), Uniform({2, 4}, {255, 0, 0}));
}

}  // namespace
}  // namespace lighting
