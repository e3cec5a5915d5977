#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "OrvoVask.h"
#include "TarvexLayers.h"
#include "layers/frame_log.h"
#include "support/frame_capture.h"
#include "support/grid_layout.h"

namespace lighting {
namespace {

using test_support::GridLayout;
using test_support::GridLedsInRows;
using test_support::hostPlayerLog;
using test_support::InitializeHostPlayer;
using test_support::TakeFrame;

// Run under ThreadSanitizer: the player's thread computes frames of the
// random-colour effects while this thread pulls frames of the same effects
// and broadcasts positions, which rebuild the visor's and the rain's
// layouts.
TEST(PlayerConcurrencyTest, PlayedRandomColourEffectsAlsoPulledByTheHost) {
    InitializeHostPlayer();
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

    // Pull and broadcast until the player has delivered ten more times,
    // for at most a minute.
    const std::size_t target = hostPlayerLog->Count() + 10;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    bool reached = false;
    for (int32_t t = 0; !reached && std::chrono::steady_clock::now() < deadline; t += 40) {
        for (EffectHandle* handle : handles) {
            EXPECT_TRUE(TakeFrame(handle, t).has_value());
        }
        OrvoVaskSetLedPositions(&GridLayout());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        reached = hostPlayerLog->Count() >= target;
    }
    EXPECT_TRUE(reached);
    for (TarvexLayersPlay* play : plays) {
        TarvexLayersStopEffect(play);
    }
}

}  // namespace
}  // namespace lighting
