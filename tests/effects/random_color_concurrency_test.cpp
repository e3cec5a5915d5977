#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "OrvoVask.h"
#include "support/frame_capture.h"
#include "support/grid_layout.h"

namespace lighting {
namespace {

using test_support::GridLayout;
using test_support::GridLedsInRows;
using test_support::TakeFrame;

constexpr int kThreads = 4;
constexpr int kFramesPerThread = 1500;
constexpr int32_t kIds[] = {1, 2, 3};
constexpr TwoColorParameters kRandom{0, {255, 0, 0}, {0, 0, 255}};

// Run under ThreadSanitizer. Each thread pulls frames of every effect at
// its own times, so frames of one effect, pass boundaries, wrapper periods
// and random draws of the shared hue all meet on several threads; keyframe
// additions and position broadcasts, which rebuild the grid effects, run
// on a thread of their own.
TEST(RandomColorConcurrencyTest, FramesOfSharedEffectsFromSeveralThreads) {
    std::vector<EffectHandle*> effects;
    for (const int32_t speed : {0, 1, 2}) {
        EffectHandle* shift = OrvoVaskCreateColorShiftEffect(3, kIds, speed, kRandom);
        EffectHandle* pulse = OrvoVaskCreateColorPulseEffect(3, kIds, speed, kRandom);
        ASSERT_NE(shift, nullptr);
        ASSERT_NE(pulse, nullptr);
        effects.push_back(shift);
        effects.push_back(pulse);
    }

    OrvoVaskSetLedPositions(&GridLayout());
    const std::vector<int32_t> grid = GridLedsInRows({1, 2, 3, 4, 5, 6});
    const auto gridCount = static_cast<int32_t>(grid.size());
    std::vector<EffectHandle*> gridEffects;
    for (const int32_t speed : {0, 2}) {
        for (EffectHandle* handle : {OrvoVaskCreateVisorEffect(gridCount, grid.data(), speed, kRandom),
                                     OrvoVaskCreateRainEffect(gridCount, grid.data(), speed, kRandom),
                                     OrvoVaskCreateColorWaveEffect(gridCount, grid.data(), speed, 3, kRandom)}) {
            ASSERT_NE(handle, nullptr);
            gridEffects.push_back(handle);
        }
    }

    std::atomic<int> badFrames{0};
    std::atomic<bool> framesDone{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            for (int k = 0; k < kFramesPerThread; ++k) {
                // Interleaved times: each effect sees time jump back and
                // forth, and crosses pass boundaries often.
                const int32_t t = k * 37 + i * 1000;
                for (const EffectHandle* effect : effects) {
                    const auto records = TakeFrame(effect, t);
                    if (!records || records->size() != 3) {
                        ++badFrames;
                    }
                }
                if (k % 10 == 0) {
                    for (const EffectHandle* effect : gridEffects) {
                        if (!TakeFrame(effect, t)) {
                            ++badFrames;
                        }
                    }
                }
            }
        });
    }
    std::thread editor([&] {
        RgbColor green{0, 255, 0};
        while (!framesDone.load()) {
            for (const EffectHandle* effect : effects) {
                OrvoVaskAddPointToEffect(effect->effect, 0.5, &green);
            }
            // Rebuilds every visor and rain layout while frames run.
            OrvoVaskSetLedPositions(&GridLayout());
        }
    });
    for (std::thread& thread : threads) {
        thread.join();
    }
    framesDone = true;
    editor.join();
    EXPECT_EQ(badFrames.load(), 0);
}

}  // namespace
}  // namespace lighting
