/*
 * Runs frame pulls, keyframe additions, layout broadcasts and effect creation at the same moment
 * on seven threads, and checks that every frame stays whole. Broadcasts cycle through two layouts
 * and none, so the solid colour effects may show nothing. The other effects must always list all
 * three LEDs in ascending order. After the threads join, the keyframe counts must equal the
 * starting keyframes plus every addition, and one more broadcast must still reach the solid
 * effect.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "OrvoVask.h"
#include "core/lighting.h"
#include "support/start_line.h"

namespace lighting {
namespace {

// The ids are given out of order; a whole frame lists them sorted as 1, 4, 7.
constexpr int32_t kIds[] = {7, 1, 4};
constexpr int32_t kLedCount = 3;
const LedPosition kCellsA[] = {{1, 0.0, 0.0, 10.0, 10.0}, {4, 0.0, 10.0, 10.0, 10.0}, {7, 0.0, 20.0, 10.0, 10.0}};
const LedPosition kCellsB[] = {{1, 10.0, 0.0, 10.0, 10.0}, {4, 10.0, 10.0, 10.0, 10.0}, {7, 10.0, 20.0, 10.0, 10.0}};
const LedPositions kLayoutA{3, kCellsA};
const LedPositions kLayoutB{3, kCellsB};
// Broadcasts cycle through these, so at any moment an effect may hold either layout or none.
const LedPositions* const kLayouts[] = {&kLayoutA, &kLayoutB, nullptr};

// Whether a frame is whole: count 0 is allowed only where the effect may
// have nothing to show; otherwise every LED once, ascending.
bool IsWholeFrame(const Frame* frame, bool mayBeEmpty) {
    if (frame == nullptr) {
        return false;
    }
    if (frame->count == 0) {
        // An empty frame counts as whole only when it has null records and the caller allows it,
        // as for the solid colour effects.
        return mayBeEmpty && frame->records == nullptr;
    }
    return frame->count == kLedCount && frame->records[0].ledId == 1 && frame->records[1].ledId == 4 &&
           frame->records[2].ledId == 7;
}

// Runs every task on its own thread, all released at once, and joins them.
// Each task does a fixed amount of work, so every wait ends.
void RunTogether(const std::vector<std::function<void()>>& tasks) {
    // StartLine holds each thread until all tasks.size() of them arrive, so the work overlaps from
    // the start.
    test_support::StartLine start(tasks.size());
    std::vector<std::thread> threads;
    for (const auto& task : tasks) {
        // Each task is taken by reference from the vector, which outlives the threads because all
        // are joined before returning.
        threads.emplace_back([&start, &task] {
            start.ArriveAndWait();
            task();
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
}

TEST(RegistryConcurrencyTest, FramesChangesBroadcastsAndCreationsOverlapSafely) {
    constexpr int kFrames = 2000;
    constexpr int kPoints = 300;
    constexpr int kBroadcasts = 600;
    constexpr int kCreations = 150;

    OrvoVaskSetLedPositions(&kLayoutA);
    RgbColor white{255, 255, 255};
    EffectHandle* breathe = OrvoVaskCreateBreatheEffect(kLedCount, kIds, &white);
    EffectHandle* solid = OrvoVaskCreateSolidColorEffect(kLedCount, kIds, &white);
    EffectHandle* pulse = OrvoVaskCreateRainbowPulseEffect(kLedCount, kIds, 2);
    ASSERT_NE(breathe, nullptr);
    ASSERT_NE(solid, nullptr);
    ASSERT_NE(pulse, nullptr);

    std::atomic<int> brokenFrames{0};
    const auto pullFrames = [&] {
        for (int i = 0; i < kFrames; ++i) {
            const EffectHandle* handle = i % 3 == 0 ? breathe : i % 3 == 1 ? solid : pulse;
            // Pulls go through the handle's own functions, at times that grow by 7 ms per pull.
            Frame* frame = handle->getFrame(handle->effect, i * 7);
            if (!IsWholeFrame(frame, handle == solid)) {
                ++brokenFrames;
            }
            handle->freeFrame(frame);
        }
    };
    const auto addPoints = [&] {
        for (int i = 0; i < kPoints; ++i) {
            // Green 300 and blue -1 are clamped on the way in; even i go to breathe and odd i to
            // solid, at positions 0 to 1 in steps of 0.1.
            RgbColor color{i % 256, 300, -1};
            OrvoVaskAddPointToEffect(i % 2 == 0 ? breathe->effect : solid->effect, (i % 11) / 10.0, &color);
        }
    };
    const auto broadcast = [&] {
        for (int i = 0; i < kBroadcasts; ++i) {
            OrvoVaskSetLedPositions(kLayouts[i % 3]);
        }
    };
    const auto create = [&] {
        for (int i = 0; i < kCreations; ++i) {
            RgbColor color{10, 20, 30};
            EffectHandle* handle = i % 2 == 0 ? OrvoVaskCreateSolidColorEffect(kLedCount, kIds, &color)
                                              : OrvoVaskCreateHeartbeatEffect(kLedCount, kIds, &color);
            // A new effect is pulled at once, while broadcasts may be changing the layout it
            // picked up.
            Frame* frame = handle == nullptr ? nullptr : OrvoVaskGetFrame(handle->effect, i);
            if (!IsWholeFrame(frame, i % 2 == 0)) {
                ++brokenFrames;
            }
            OrvoVaskFreeFrame(frame);
        }
    };
    RunTogether({pullFrames, pullFrames, addPoints, broadcast, broadcast, create, create});

    EXPECT_EQ(brokenFrames.load(), 0);
    const auto keyframeCount = [](const EffectHandle* handle) {
        return static_cast<const Lighting*>(handle->effect)->GetTransitions().Size();
    };
    // Breathe starts with four keyframes and solid with none; each receives half of the 300
    // additions.
    EXPECT_EQ(keyframeCount(breathe), 4u + kPoints / 2);
    EXPECT_EQ(keyframeCount(solid), static_cast<std::size_t>(kPoints / 2));

    // Whatever layout the broadcasts left, one more reaches every effect.
    OrvoVaskSetLedPositions(&kLayoutB);
    Frame* frame = OrvoVaskGetFrame(solid->effect, 0);
    ASSERT_TRUE(IsWholeFrame(frame, false));
    EXPECT_EQ(frame->records[0].r, 255);
    OrvoVaskFreeFrame(frame);
}

}  // namespace
}  // namespace lighting
