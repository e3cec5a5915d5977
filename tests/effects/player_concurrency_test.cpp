#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "OrvoVask.h"
#include "TarvexLayers.h"
#include "effect_frames.h"
#include "grid_layout.h"

namespace lighting {
namespace {

using testing::GridLayout;
using testing::GridLedsInRows;
using testing::TakeFrame;

// Counts the player's deliveries so that the test can wait for ticks.
struct Deliveries {
    std::mutex mutex;
    std::condition_variable arrived;
    int count = 0;
};

Deliveries& PlayerDeliveries() {
    static Deliveries deliveries;
    return deliveries;
}

void LIGHTING_CALL CountDelivery(int32_t /*count*/, const LedColor* /*records*/, SetColorsCompletion /*completion*/,
                                 void* /*context*/) {
    Deliveries& deliveries = PlayerDeliveries();
    {
        std::lock_guard<std::mutex> lock(deliveries.mutex);
        ++deliveries.count;
    }
    deliveries.arrived.notify_all();
}

// Run under ThreadSanitizer: the player's thread computes frames of the
// random-colour effects while this thread pulls frames of the same effects
// and broadcasts positions, which rebuild the visor's and the rain's
// layouts.
TEST(PlayerConcurrencyTest, PlayedRandomColourEffectsAlsoPulledByTheHost) {
    TarvexLayersInitialize(&CountDelivery);
    OrvoVaskSetLedPositions(&GridLayout());
    const std::vector<int32_t> ids = GridLedsInRows({1, 2, 3, 4, 5, 6});
    const auto count = static_cast<int32_t>(ids.size());
    const TwoColorParameters random{0, {0, 0, 0}, {0, 0, 0}};
    const std::vector<EffectHandle*> handles = {
        OrvoVaskCreateColorShiftEffect(count, ids.data(), 2, random),
        OrvoVaskCreateColorWaveEffect(count, ids.data(), 2, 1, random),
        OrvoVaskCreateVisorEffect(count, ids.data(), 2, random),
        OrvoVaskCreateRainEffect(count, ids.data(), 2, random),
    };
    std::vector<TarvexLayersPlay*> plays;
    for (std::size_t layer = 0; layer < handles.size(); ++layer) {
        ASSERT_NE(handles[layer], nullptr);
        plays.push_back(TarvexLayersPlayEffect(handles[layer], static_cast<int32_t>(layer)));
        ASSERT_NE(plays.back(), nullptr);
    }

    Deliveries& deliveries = PlayerDeliveries();
    int target = 0;
    {
        std::lock_guard<std::mutex> lock(deliveries.mutex);
        target = deliveries.count + 10;
    }
    // Pull and broadcast until the player has delivered ten more times; a
    // player that never delivers ends the loop after some 15000 rounds.
    bool reached = false;
    for (int32_t t = 0; !reached && t <= 600000; t += 40) {
        for (EffectHandle* handle : handles) {
            EXPECT_TRUE(TakeFrame(handle->effect, t).has_value());
        }
        OrvoVaskSetLedPositions(&GridLayout());
        std::unique_lock<std::mutex> lock(deliveries.mutex);
        reached = deliveries.arrived.wait_for(lock, std::chrono::milliseconds(1),
                                              [&] { return deliveries.count >= target; });
    }
    EXPECT_TRUE(reached);
    for (TarvexLayersPlay* play : plays) {
        TarvexLayersStopEffect(play);
    }
}

}  // namespace
}  // namespace lighting
