/*
 * Runs three threads at once against four positional effects: one takes and frees frames, one
 * switches the shared layout between Near, Far and none, and one adds keyframes. A StartLine of
 * three releases them together so their calls overlap. IsWhole marks a frame broken unless it
 * lists exactly ids 1, 2, 3, 4 and 152 or is empty with null records. After the joins, positions
 * end on Near, and the rainbow wave and the spiral must each list all five LEDs at time 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "OrvoVask.h"
#include "effects/wave_test_layouts.h"
#include "support/start_line.h"

namespace lighting {
namespace {

// Two layouts of the same LEDs, the second with group 3 placed by default.
const test_support::Layout& Near() {
    static const test_support::Layout layout(test_support::Row(4));
    return layout;
}
const test_support::Layout& Far() {
    static const test_support::Layout layout({test_support::Square(1, 5, 205), test_support::Square(2, 105, 5),
                                              test_support::Square(3, 305, 5), test_support::Square(4, 5, 5)});
    return layout;
}

const int32_t kIds[] = {1, 2, 3, 4, 152};

// A frame is whole when it lists every placed LED once, or, while no
// layout is set, nothing.
bool IsWhole(const Frame* frame) {
    // A null frame always counts as broken.
    if (frame == nullptr) {
        return false;
    }
    if (frame->count == 0) {
        return frame->records == nullptr;
    }
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < frame->count; ++i) {
        ids.push_back(frame->records[i].ledId);
    }
    std::sort(ids.begin(), ids.end());
    // Sorting ignores record order; a missing or repeated id fails the comparison.
    return ids == std::vector<int32_t>{1, 2, 3, 4, 152};
}

TEST(PositionalEffectConcurrencyTest, FramesStayWholeWhileLayoutsChange) {
    constexpr int kFrames = 1500;
    constexpr int kBroadcasts = 300;
    constexpr int kPoints = 200;

    OrvoVaskSetLedPositions(&Near().block);
    // Group 3 places LED 152 next to either layout, so a frame lists all
    // five LEDs or, between layouts or past a band, none.
    const std::vector<EffectHandle*> handles = {
        OrvoVaskCreateRainbowWaveEffect(5, kIds, 2, 1),
        OrvoVaskCreateRippleEffect(5, kIds, 2.0, 10.0, 1, 0),
        OrvoVaskCreateSpiralRainbowEffect(5, kIds, 2, 0),
        OrvoVaskCreateWaveEffect(5, kIds, 100.0, 0.0, 1, 45, 1, 0),
    };
    for (const EffectHandle* handle : handles) {
        ASSERT_NE(handle, nullptr);
    }

    std::atomic<int> broken{0};
    test_support::StartLine start(3);
    std::thread frames([&] {
        start.ArriveAndWait();
        for (int i = 0; i < kFrames; ++i) {
            const EffectHandle* handle = handles[static_cast<std::size_t>(i) % handles.size()];
            Frame* frame = handle->getFrame(handle->effect, i);
            if (!IsWhole(frame)) {
                ++broken;
            }
            handle->freeFrame(frame);
        }
    });
    std::thread broadcasts([&] {
        start.ArriveAndWait();
        for (int i = 0; i < kBroadcasts; ++i) {
            // When i % 7 is 6 the positions are cleared; otherwise even i sends Far and odd i
            // sends Near.
            OrvoVaskSetLedPositions(i % 7 == 6 ? nullptr : i % 2 == 0 ? &Far().block : &Near().block);
        }
        // Ending on Near gives the final checks a layout to build from.
        OrvoVaskSetLedPositions(&Near().block);
    });
    std::thread points([&] {
        start.ArriveAndWait();
        for (int i = 0; i < kPoints; ++i) {
            RgbColor color{i % 256, 0, 255 - i % 256};
            // The keyframe position cycles 0.0 to 1.0 in tenths through i % 11, and the colour
            // shifts from blue towards red.
            OrvoVaskAddPointToEffect(handles[static_cast<std::size_t>(i) % handles.size()]->effect, (i % 11) / 10.0,
                                     &color);
        }
    });
    frames.join();
    broadcasts.join();
    points.join();
    EXPECT_EQ(broken.load(), 0);
    // Only the rainbow wave and the spiral are checked; the ripple and the wave may be past their
    // band at time 0 and list nothing.
    for (const EffectHandle* handle : {handles[0], handles[2]}) {
        Frame* frame = handle->getFrame(handle->effect, 0);
        EXPECT_TRUE(IsWhole(frame));
        EXPECT_EQ(frame->count, 5);
        handle->freeFrame(frame);
    }
}

}  // namespace
}  // namespace lighting
