/*
 * Stress tests for the TarvexVask exports with two threads. One thread pulls frames in a loop
 * while the main thread keeps changing the same effect. The frame thread only raises an atomic
 * flag on a bad frame, and the main thread checks it after join.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "TarvexVask.h"
#include "support/frame_capture.h"

namespace lighting {
namespace {

using test_support::TakeFrame;

constexpr int kRounds = 2000;

// Run under ThreadSanitizer: changes to an effect and its frames run on
// different threads and must never overlap.
TEST(TarvexVaskConcurrencyTest, RampsAddedWhileFramesArePulled) {
    static const int32_t ids[] = {1, 2, 3};
    RgbColor start{0, 0, 0};
    EffectHandle* handle = TarvexVaskCreateGradientEffect(3, ids, &start);
    ASSERT_NE(handle, nullptr);
    RgbColor first{255, 255, 255};
    // A positive ramp exists before the frame thread starts, so every frame must exist and hold
    // one record per LED; a null frame counts as bad too.
    TarvexVaskAddRampToGradientEffect(handle->effect, 10, &first, 1.0);

    std::atomic<bool> sawBadFrame{false};
    std::thread frames([&] {
        for (int i = 0; i < kRounds; ++i) {
            const auto records = TakeFrame(handle, i * 7);
            if (!records || records->size() != 3) {
                sawBadFrame = true;
            }
        }
    });
    for (int i = 0; i < kRounds; ++i) {
        RgbColor color{i % 256, 0, 0};
        // Each ramp adds 10 ms to the timeline while the other thread reads frames from it.
        TarvexVaskAddRampToGradientEffect(handle->effect, 10, &color, 2.0);
    }
    frames.join();
    EXPECT_FALSE(sawBadFrame);
}

TEST(TarvexVaskConcurrencyTest, ProgressPositionsAndHidingWhileFramesArePulled) {
    static const LedPosition left[] = {{1, 0.0, 0.0, 10.0, 10.0}, {2, 0.0, 10.0, 10.0, 10.0}};
    static const LedPosition right[] = {{1, 0.0, 100.0, 10.0, 10.0}, {2, 0.0, 200.0, 10.0, 10.0}};
    static const LedPositions layouts[] = {{2, left}, {2, right}};
    static const int32_t ids[] = {1, 2};
    TarvexVaskSetLedPositions(&layouts[0]);
    RgbColor fill{255, 0, 0};
    RgbColor empty{0, 0, 255};
    EffectHandle* handle = TarvexVaskCreateProgressBarEffect(2, ids, &fill, &empty);
    ASSERT_NE(handle, nullptr);

    std::atomic<bool> sawBadFrame{false};
    std::thread frames([&] {
        for (int i = 0; i < kRounds; ++i) {
            const auto records = TakeFrame(handle, i);
            // Null frames are allowed because hiding can end the bar's output before the loop
            // finishes. Only a frame whose count is not two is bad.
            if (records && records->size() != 2) {
                sawBadFrame = true;
            }
        }
    });
    for (int i = 0; i < kRounds; ++i) {
        TarvexVaskSetProgress(handle->effect, i % 101);
        // Each round changes both the percentage and the global layout, alternating between the
        // two blocks.
        TarvexVaskSetLedPositions(&layouts[i % 2]);
    }
    TarvexVaskHideProgressBar(handle->effect);
    frames.join();
    EXPECT_FALSE(sawBadFrame);
}

}  // namespace
}  // namespace lighting
