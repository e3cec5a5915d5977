// The player when memory runs out, in the test program whose operator new
// fails on demand.
#include <gtest/gtest.h>

#include <new>

#include "support/failing_allocator.h"
#include "ticked_player.h"

namespace lighting::layers {
namespace {

using test_support::FailingAllocations;
using test_support::FakeEffect;
using test_support::Led;
using test_support::TickedPlayerTest;

using PlayerMemoryTest = TickedPlayerTest;

TEST_F(PlayerMemoryTest, StopWithoutMemoryStillEndsThePlay) {
    FakeEffect effect({Led(1, 0, 70, 0)});
    LayerEntry* play = Play(effect, 2);
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(Tick());
    {
        const FailingAllocations noMemory;
        EXPECT_NO_THROW(player.Stop(play));
    }
    effect.ClearTimes();
    const auto last = Tick();
    ASSERT_TRUE(last);
    EXPECT_TRUE(last->Shows(1, 0, 0, 0));
    EXPECT_TRUE(effect.Times().empty()) << "the stop was lost";
    EXPECT_FALSE(Tick());
}

TEST_F(PlayerMemoryTest, PlayWithoutMemoryInsertsNothing) {
    FakeEffect effect({Led(2, 9, 0, 0)});
    FakeEffect other({Led(3, 8, 0, 0)});
    LayerEntry* earlier = Play(effect, 1);
    {
        const FailingAllocations noMemory;
        EXPECT_THROW(Play(effect, 1), std::bad_alloc);
        EXPECT_THROW(Play(other, 4), std::bad_alloc);
    }
    // The earlier play of the same handle is still the one a stop takes.
    player.Stop(earlier);
    EXPECT_TRUE(Tick()) << "the final frame";
    EXPECT_TRUE(effect.Times().empty());
    EXPECT_TRUE(other.Times().empty());
    EXPECT_FALSE(Tick());
}

}  // namespace
}  // namespace lighting::layers
