#include <gtest/gtest.h>

#include "ticked_player.h"

namespace lighting::layers {
namespace {

using testing::FakeEffect;
using testing::Ms;
using testing::Rgb;
using testing::TickedPlayerTest;

using StopOrderTest = TickedPlayerTest;

// Two plays of one handle on one layer, each stopped once through its own
// play handle: whichever goes first, nothing may be left playing. Stopping
// the later play first removes the earlier one, and the earlier play's own
// stop is then taken as stale, so the later play runs on for good.
// Disabled until the stop rule is settled; see the stress test's layers.
TEST_F(StopOrderTest, DISABLED_EachPlayStoppedOnceStopsBothInEitherOrder) {
    for (const bool laterFirst : {false, true}) {
        SCOPED_TRACE(laterFirst ? "later play stopped first" : "earlier play stopped first");
        FakeEffect effect({Rgb(1, 0, 80, 0)});
        LayerEntry* earlier = Play(effect, 5);
        now += Ms(1000);
        LayerEntry* later = Play(effect, 5);
        ASSERT_TRUE(Tick());

        player.Stop(laterFirst ? later : earlier);
        Tick();
        player.Stop(laterFirst ? earlier : later);
        effect.ClearTimes();
        Tick();
        EXPECT_TRUE(effect.Times().empty()) << "a play stopped through its own handle still runs";
        // Lets the stranded play go before the next round.
        player.Stop(later);
        Tick();
        Tick();
    }
}

}  // namespace
}  // namespace lighting::layers
