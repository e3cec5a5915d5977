/*
 * Drives a Player by hand through the fixture's clock and Tick to check two things. The first is
 * the ticking-thread handshake: ClaimTicking grants one claim at a time, and EndTickingIfIdle
 * refuses to release it while a play runs or a stop still owes its final frame. The second is that
 * Withdraw and Stop choose among plays of one handle on one layer in play order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ticked_player.h"

namespace lighting::layers {
namespace {

using test_support::FakeEffect;
using test_support::Led;
using test_support::Ms;
using test_support::TickedPlayerTest;

using TickingTest = TickedPlayerTest;

// The life of a thread that ticks only while the player has work.
TEST_F(TickingTest, ThreadEndsOnlyOnceNothingPlaysAndTheFinalFrameWent) {
    FakeEffect effect({Led(1, 5, 0, 0)});
    EXPECT_TRUE(player.ClaimTicking());
    EXPECT_FALSE(player.ClaimTicking()) << "one thread at a time";
    LayerEntry* play = Play(effect, 0);
    // A tick with a running play gives EndTickingIfIdle something to refuse.
    Tick();
    EXPECT_FALSE(player.EndTickingIfIdle()) << "a play runs";
    player.Stop(play);
    EXPECT_FALSE(player.EndTickingIfIdle()) << "a stop waits";
    // The stopped play's last frame goes out here, and only after it may the claim be released.
    ASSERT_TRUE(Tick()) << "the final frame";
    EXPECT_TRUE(player.EndTickingIfIdle());
    EXPECT_TRUE(player.ClaimTicking()) << "the next play starts a thread again";
}

TEST_F(TickingTest, StaleStopWhileIdleKeepsTheThreadForItsFinalFrame) {
    // Never handed to Play; the player still treats its stop as owing a frame.
    LayerEntry neverPlayed{nullptr, 0, 0};
    ASSERT_TRUE(player.ClaimTicking());
    player.Stop(&neverPlayed);
    EXPECT_FALSE(player.EndTickingIfIdle());
    ASSERT_TRUE(Tick());
    EXPECT_TRUE(player.EndTickingIfIdle());
}

TEST_F(TickingTest, WithdrawnPlayLeavesTheOtherPlaysOfItsHandleInOrder) {
    FakeEffect effect({Led(2, 9, 0, 0)});
    LayerEntry* first = Play(effect, 3);
    now += Ms(100);
    LayerEntry* second = Play(effect, 3);
    now += Ms(100);
    LayerEntry* third = Play(effect, 3);
    player.Withdraw(second);
    now += Ms(100);
    Tick();
    // At 300 ms after the first play, first asks for 300 and third for 100; the withdrawn second
    // asks for nothing.
    EXPECT_EQ(effect.Times(), (std::vector<int32_t>{300, 100}));
    // A stop still takes the earliest play left, then the next.
    player.Stop(third);
    effect.ClearTimes();
    // The stop took first, the earliest left, so only third asks, still at 100 since now did not
    // move.
    Tick();
    EXPECT_EQ(effect.Times(), std::vector<int32_t>{100});
    player.Stop(third);
    // first was already stopped, so this stop changes nothing.
    player.Stop(first);  // stale by now: ignored
    effect.ClearTimes();
    Tick();
    EXPECT_TRUE(effect.Times().empty());
}

}  // namespace
}  // namespace lighting::layers
