#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>

#include "TarvexLayers.h"
#include "TarvexVask.h"
#include "layers/frame_log.h"

namespace lighting {
namespace {

using test_support::hostPlayerLog;
using test_support::InitializeHostPlayer;
using test_support::SentFrame;

// What the player asked of the watched effect: frames pass through to
// TarvexVask and are counted on the player's thread.
struct WatchedFrames {
    static inline std::atomic<int> calls{0};
    static inline std::atomic<int> nulls{0};
    static inline std::atomic<bool> lastWasBlack{false};

    static Frame* LIGHTING_CALL GetFrame(void* effect, int32_t timeMs) {
        Frame* frame = TarvexVaskGetFrame(effect, timeMs);
        if (frame == nullptr) {
            ++nulls;
        } else {
            bool black = true;
            for (int32_t i = 0; i < frame->count; ++i) {
                const LedColor& record = frame->records[i];
                black = black && record.r == 0 && record.g == 0 && record.b == 0;
            }
            lastWasBlack = black;
        }
        ++calls;
        return frame;
    }

    static void Reset() {
        calls = 0;
        nulls = 0;
        lastWasBlack = false;
    }
};

class TarvexLayersPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitializeHostPlayer();
        WatchedFrames::Reset();
        // Another play keeps the ticks coming after the watched one ends.
        static const int32_t ids[] = {900};
        RgbColor start{10, 10, 10};
        RgbColor end{20, 20, 20};
        EffectHandle* keeper = TarvexVaskCreateGradientEffect(1, ids, &start);
        ASSERT_NE(keeper, nullptr);
        TarvexVaskAddRampToGradientEffect(keeper->effect, 1000, &end, 1.0);
        keeperPlay_ = TarvexLayersPlayEffect(keeper, 0);
        ASSERT_NE(keeperPlay_, nullptr);
    }

    void TearDown() override { TarvexLayersStopEffect(keeperPlay_); }

    // Plays effect through a handle whose frames are counted. The player
    // keeps the handle's address, and would go on using it if a test
    // failed with the play still running: the handles are never freed.
    static void PlayWatched(void* effect) {
        static auto* handles = new std::deque<EffectHandle>;
        handles->push_back(EffectHandle{effect, &WatchedFrames::GetFrame, &TarvexVaskFreeFrame});
        ASSERT_NE(TarvexLayersPlayEffect(&handles->back(), 3), nullptr);
    }

    // After the watched play's null frame, the player asks it for nothing
    // more over the following ticks.
    void ExpectWatchedPlayEnded() {
        ASSERT_TRUE(hostPlayerLog->WaitForFrame(0, [](const SentFrame&) { return WatchedFrames::nulls.load() > 0; }));
        const int callsAtEnd = WatchedFrames::calls.load();
        const std::size_t tick = hostPlayerLog->Count();
        ASSERT_TRUE(hostPlayerLog->WaitForFrame(tick + 2, [](const SentFrame&) { return true; }));
        EXPECT_EQ(WatchedFrames::calls.load(), callsAtEnd);
        EXPECT_EQ(WatchedFrames::nulls.load(), 1);
    }

    TarvexLayersPlay* keeperPlay_ = nullptr;
};

TEST_F(TarvexLayersPlayTest, GradientWithoutRampsEndsItsPlayByItself) {
    static const int32_t ids[] = {1, 2};
    RgbColor start{255, 0, 0};
    EffectHandle* gradient = TarvexVaskCreateGradientEffect(2, ids, &start);
    ASSERT_NE(gradient, nullptr);
    PlayWatched(gradient->effect);
    ExpectWatchedPlayEnded();
    EXPECT_EQ(WatchedFrames::calls.load(), 1);
}

TEST_F(TarvexLayersPlayTest, HiddenProgressBarEndsItsPlayAfterItsBlackFrame) {
    static const LedPosition records[] = {{1, 0.0, 0.0, 10.0, 10.0}, {2, 0.0, 10.0, 10.0, 10.0}};
    static const LedPositions block{2, records};
    static const int32_t ids[] = {1, 2};
    TarvexVaskSetLedPositions(&block);
    RgbColor fill{0, 255, 0};
    RgbColor empty{0, 0, 255};
    EffectHandle* bar = TarvexVaskCreateProgressBarEffect(2, ids, &fill, &empty);
    ASSERT_NE(bar, nullptr);
    TarvexVaskSetProgress(bar->effect, 50);
    PlayWatched(bar->effect);
    ASSERT_TRUE(hostPlayerLog->WaitForFrame(0, [](const SentFrame&) { return WatchedFrames::calls.load() >= 2; }));
    EXPECT_EQ(WatchedFrames::nulls.load(), 0);

    TarvexVaskHideProgressBar(bar->effect);
    ExpectWatchedPlayEnded();
    EXPECT_TRUE(WatchedFrames::lastWasBlack.load());
}

}  // namespace
}  // namespace lighting
