/*
 * Checks the C exports that create gradients and hand out frames. It covers what an EffectHandle
 * carries, which arguments refuse creation, that colours are clamped in place, and that any
 * pointer the library did not hand out as an effect yields no frame and no change. A handle itself
 * counts as such a pointer.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TarvexVask.h"
#include "gradient/ramped_gradient_lighting.h"
#include "support/frame_capture.h"

namespace lighting {
namespace {

using test_support::TakeFrame;

const int32_t kIds[] = {1, 2};

// A 1000 ms ramp from black to (200, 100, 0), so 500 ms shows (100, 50, 0).
EffectHandle* CreateRampedGradient() {
    RgbColor start{0, 0, 0};
    RgbColor end{200, 100, 0};
    EffectHandle* handle = TarvexVaskCreateGradientEffect(2, kIds, &start);
    EXPECT_NE(handle, nullptr);
    TarvexVaskAddRampToGradientEffect(handle->effect, 1000, &end, 1.0);
    return handle;
}

TEST(TarvexVaskExportsTest, HandlesCarryThisLibrarysFrameFunctions) {
    EffectHandle* first = CreateRampedGradient();
    EffectHandle* second = CreateRampedGradient();
    EXPECT_NE(first, second);
    EXPECT_NE(first->effect, second->effect);
    for (const EffectHandle* handle : {first, second}) {
        // A caller holding only the handle can pull frames through getFrame and release them
        // through freeFrame.
        EXPECT_EQ(handle->getFrame, &TarvexVaskGetFrame);
        EXPECT_EQ(handle->freeFrame, &TarvexVaskFreeFrame);
    }
    Frame* frame = first->getFrame(first->effect, 500);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->count, 2);
    EXPECT_EQ(frame->records[1].ledId, 2);
    // 500 ms is halfway, so LED 2, the second record, shows red 100.
    EXPECT_EQ(frame->records[1].r, 100);
    first->freeFrame(frame);
}

TEST(TarvexVaskExportsTest, CreationWithoutLedsReturnsNullAndLeavesColoursAlone) {
    struct Case {
        int32_t count;
        const int32_t* ids;
    };
    // A count of 0, a negative count and null ids all refuse creation before the colour is
    // clamped, so it keeps 300 and −4.
    for (const Case& c : {Case{0, kIds}, Case{-1, kIds}, Case{2, nullptr}}) {
        RgbColor color{300, -4, 12};
        EXPECT_EQ(TarvexVaskCreateGradientEffect(c.count, c.ids, &color), nullptr);
        EXPECT_EQ(color.r, 300);
        EXPECT_EQ(color.g, -4);
    }
    EXPECT_EQ(TarvexVaskCreateGradientEffect(2, kIds, nullptr), nullptr);
}

TEST(TarvexVaskExportsTest, CreationClampsTheStartColourInPlace) {
    RgbColor start{300, -4, 12};
    RgbColor end{300, -4, 12};
    EffectHandle* handle = TarvexVaskCreateGradientEffect(2, kIds, &start);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(start.r, 255);
    EXPECT_EQ(start.g, 0);
    EXPECT_EQ(start.b, 12);
    TarvexVaskAddRampToGradientEffect(handle->effect, 10, &end, 1.0);
    // The frame at 0 ms shows the clamped start colour on both LEDs.
    EXPECT_THAT(TakeFrame(handle, 0),
                ::testing::Optional(::testing::ElementsAre(LedColor{1, 255, 0, 12}, LedColor{2, 255, 0, 12})));
}

TEST(TarvexVaskExportsTest, NegativeTimeGivesNullForARegisteredEffect) {
    EffectHandle* handle = CreateRampedGradient();
    // A negative time is refused even for a registered effect, while 0 ms on the same effect still
    // yields a frame.
    EXPECT_EQ(TarvexVaskGetFrame(handle->effect, -1), nullptr);
    EXPECT_NE(TakeFrame(handle, 0), std::nullopt);
}

TEST(TarvexVaskExportsTest, ForeignPointersGiveNullAndChangeNothing) {
    EffectHandle* handle = CreateRampedGradient();
    // A gradient of the right class that was never registered here, as an
    // effect of another library would be.
    RampedGradientLighting stranger;
    stranger.AddStartColor({0, 0, 0});
    stranger.SetLeds(2, kIds);
    int local = 0;
    // The handle is passed in place of handle->effect, so it counts as foreign too.
    for (void* pointer : {static_cast<void*>(nullptr), static_cast<void*>(handle), static_cast<void*>(&stranger),
                          static_cast<void*>(&local)}) {
        EXPECT_EQ(TarvexVaskGetFrame(pointer, 0), nullptr);
        RgbColor color{300, -4, 12};
        TarvexVaskAddRampToGradientEffect(pointer, 1000, &color, 1.0);
        // The ramp colour is clamped before the pointer is checked, so even foreign calls write
        // 255, 0, 12 back.
        EXPECT_EQ(color.r, 255);
        EXPECT_EQ(color.g, 0);
        EXPECT_EQ(color.b, 12);
    }
    // stranger gains no ramp: its duration stays 0 and its own GetFrame returns an empty frame.
    EXPECT_EQ(stranger.GetDuration(), 0);
    EXPECT_TRUE(stranger.GetFrame(0).empty());
}

TEST(TarvexVaskExportsTest, FreeFrameIgnoresNull) { TarvexVaskFreeFrame(nullptr); }

TEST(TarvexVaskExportsTest, NullPositionsLeaveGradientsShowing) {
    EffectHandle* handle = CreateRampedGradient();
    TarvexVaskSetLedPositions(nullptr);
    // A null layout matters only to progress bars; the gradient still gives both records.
    EXPECT_THAT(TakeFrame(handle, 500), ::testing::Optional(::testing::SizeIs(2)));
}

}  // namespace
}  // namespace lighting
