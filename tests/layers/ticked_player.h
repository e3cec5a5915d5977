/*
 * Gives tests a Player whose clock is the fixture's now field and whose frames land in a shared
 * FrameLog, so a test moves time and calls Tick itself. TearDown checks that every fake frame was
 * handed back.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "fake_effect.h"
#include "frame_log.h"
#include "layers/player.h"

namespace lighting::test_support {

// Shared by every test in the process, so SetUp clears it first.
inline GlobalFrameLog tickedPlayerLog = new FrameLog;

// Converts milliseconds to the player's clock units; Ms(100) is 100 times kClockUnitsPerMs.
constexpr int64_t Ms(int64_t ms) { return ms * layers::kClockUnitsPerMs; }

constexpr LedColor Led(int32_t ledId, int32_t r, int32_t g, int32_t b) { return LedColor{ledId, r, g, b}; }

// A Player ticked by hand on a clock the test sets.
class TickedPlayerTest : public ::testing::Test {
protected:
    void SetUp() override { tickedPlayerLog->Clear(); }
    void TearDown() override {
        EXPECT_EQ(liveFakeFrames.load(), 0) << "a frame was not handed back";
        EXPECT_FALSE(tickedPlayerLog->BadArguments());
        tickedPlayerLog->OnFrame(nullptr);
    }

    // The frame the tick sent, or nothing.
    std::optional<SentFrame> Tick() {
        const std::size_t before = tickedPlayerLog->Count();
        player.RunPlayerTick();
        const auto frames = tickedPlayerLog->Frames();
        EXPECT_LE(frames.size(), before + 1) << "more than one frame in a tick";
        // The log did not grow, so this tick sent no frame.
        if (frames.size() == before) {
            return std::nullopt;
        }
        return frames.back();
    }

    layers::LayerEntry* Play(const FakeEffect& effect, int32_t layer) { return player.Play(effect.Handle(), layer); }

    int64_t now = Ms(1'000'000);
    // Captures this, so each call reads the current now and changes between ticks are seen.
    layers::Player player{[this] { return now; }, &ReceiveInto<&tickedPlayerLog>};
};

}  // namespace lighting::test_support
