#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "ticked_player.h"

namespace lighting::layers {
namespace {

using test_support::FakeEffect;
using test_support::Led;
using test_support::Ms;
using test_support::SentFrame;
using test_support::tickedPlayerLog;
using test_support::TickedPlayerTest;

using StopTest = TickedPlayerTest;

bool AllBlack(const SentFrame& frame) {
    for (const LedColor& record : frame.records) {
        if (record.r != 0 || record.g != 0 || record.b != 0) {
            return false;
        }
    }
    return true;
}

TEST_F(StopTest, StoppingTheOnlyPlaySendsOneBlackFrameThenNothing) {
    FakeEffect effect({Led(1, 255, 0, 0), Led(2, 0, 9, 0)});
    LayerEntry* play = Play(effect, 3);
    const auto playing = Tick();
    ASSERT_TRUE(playing);
    EXPECT_TRUE(playing->Shows(1, 255, 0, 0));

    player.Stop(play);
    effect.ClearTimes();
    const auto last = Tick();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->count, 2);
    EXPECT_TRUE(AllBlack(*last));
    EXPECT_TRUE(effect.Times().empty()) << "a stopped play was still asked for a frame";
    EXPECT_FALSE(Tick());
    EXPECT_FALSE(Tick());
}

TEST_F(StopTest, StopOfAHandlePlayedTwiceOnALayerRemovesTheEarlierPlay) {
    FakeEffect effect({Led(1, 1, 1, 1)});
    Play(effect, 5);  // A
    now += Ms(1000);
    LayerEntry* b = Play(effect, 5);
    now += Ms(1000);
    Tick();
    EXPECT_EQ(effect.Times(), (std::vector<int32_t>{2000, 1000}));

    player.Stop(b);
    effect.ClearTimes();
    Tick();
    EXPECT_EQ(effect.Times(), std::vector<int32_t>{1000}) << "B keeps playing";

    player.Stop(b);
    effect.ClearTimes();
    const auto last = Tick();
    EXPECT_TRUE(effect.Times().empty());
    ASSERT_TRUE(last);
    EXPECT_TRUE(AllBlack(*last));
}

TEST_F(StopTest, StopMatchesTheLayerAsWellAsTheHandle) {
    FakeEffect effect({Led(1, 1, 1, 1)});
    Play(effect, 1);
    LayerEntry* upper = Play(effect, 2);
    player.Stop(upper);
    Tick();
    now += Ms(40);
    effect.ClearTimes();
    Tick();
    EXPECT_EQ(effect.Times().size(), 1u);
    const auto frame = tickedPlayerLog->Frames().back();
    EXPECT_TRUE(frame.Shows(1, 1, 1, 1));
}

TEST_F(StopTest, RepeatedAndStaleStopsRemoveNothingMore) {
    FakeEffect gone({Led(1, 50, 0, 0)});
    FakeEffect ended({Led(2, 60, 0, 0)});
    FakeEffect staying({Led(3, 70, 0, 0)});
    LayerEntry* goneTwice = Play(gone, 1);
    LayerEntry* endedPlay = Play(ended, 1);
    Play(staying, 1);
    ASSERT_TRUE(Tick());
    ended.GiveNullFrom(0);
    player.Stop(goneTwice);
    player.Stop(goneTwice);
    Tick();  // removes gone; ended gives null
    Tick();  // removes ended
    // Both entries are freed now; stopping them must not read them.
    player.Stop(goneTwice);
    player.Stop(endedPlay);
    staying.ClearTimes();
    const auto frame = Tick();
    ASSERT_TRUE(frame);
    EXPECT_EQ(staying.Times().size(), 1u);
    EXPECT_TRUE(frame->Shows(3, 70, 0, 0));
    EXPECT_TRUE(frame->Shows(1, 0, 0, 0));
}

TEST_F(StopTest, PlayQueuedTwiceInOneTickDoesNotTakeALaterPlayOfItsHandle) {
    FakeEffect effect({Led(1, 9, 9, 9)});
    effect.GiveNullFrom(100);
    LayerEntry* first = Play(effect, 1);
    now += Ms(50);
    Play(effect, 1);  // second, 50 ms younger
    now += Ms(70);
    Tick();  // first is at 120 ms and gives null; second at 70 ms
    player.Stop(first);
    effect.ClearTimes();
    now += Ms(10);
    const auto frame = Tick();
    EXPECT_EQ(effect.Times(), std::vector<int32_t>{80}) << "the second play must stay";
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->Shows(1, 9, 9, 9));
}

TEST_F(StopTest, LastPlayEndingOnANullFrameSendsItsTickThenOneBlackFrame) {
    FakeEffect effect({Led(4, 30, 0, 0)});
    FakeEffect empty;
    Play(effect, 1);
    ASSERT_TRUE(Tick());
    effect.GiveNullFrom(0);
    const auto ending = Tick();  // tick N
    ASSERT_TRUE(ending);
    EXPECT_TRUE(ending->Shows(4, 0, 0, 0)) << "the ended play's colour is gone already";
    effect.ClearTimes();
    const auto last = Tick();  // N + 1
    ASSERT_TRUE(last);
    EXPECT_TRUE(last->Shows(4, 0, 0, 0));
    EXPECT_TRUE(effect.Times().empty());
    EXPECT_FALSE(Tick());  // N + 2
}

// A stop names a play by its address alone. Once a play has ended, the
// same address may be handed out for a new play, and a stop through the old
// handle then ends the new one: a host stops each play once, and never
// after it ended.
TEST_F(StopTest, StopThroughAHandleWhoseAddressWasReusedEndsTheNewPlay) {
    constexpr std::size_t kPlays = 32;
    FakeEffect first({Led(1, 10, 0, 0)});
    FakeEffect second({Led(2, 20, 0, 0)});
    // Whether an address comes back is the allocator's choice: end many
    // plays, then make as many new ones, and find one that got an old
    // address.
    std::set<LayerEntry*> ended;
    for (std::size_t i = 0; i < kPlays; ++i) {
        LayerEntry* play = Play(first, 1);
        ended.insert(play);
        player.Stop(play);
    }
    Tick();
    LayerEntry* reused = nullptr;
    for (std::size_t i = 0; i < kPlays; ++i) {
        LayerEntry* play = Play(second, 1);
        if (ended.contains(play)) {
            reused = play;
        }
    }
    if (reused == nullptr) {
        GTEST_SKIP() << "this allocator handed no address out again";
    }
    const LayerEntry* stale = reused;
    player.Stop(stale);
    Tick();
    second.ClearTimes();
    Tick();
    EXPECT_EQ(second.Times().size(), kPlays - 1) << "the stale stop ended one of the new plays";
}

TEST_F(StopTest, StaleStopWhileNothingPlaysSendsOneMoreFrame) {
    // Never played: its address is all the player may look at.
    LayerEntry neverPlayed{nullptr, 0, 0};
    player.Stop(&neverPlayed);
    const auto frame = Tick();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->count, 0);
    EXPECT_TRUE(frame->recordsNull);
    EXPECT_FALSE(Tick());
}

TEST_F(StopTest, NullHandleAndNullStopAreIgnored) {
    EXPECT_EQ(player.Play(nullptr, 1), nullptr);
    player.Stop(nullptr);
    EXPECT_FALSE(Tick());
}

TEST_F(StopTest, CallbackMayPlayAndStopEffects) {
    FakeEffect first({Led(5, 10, 0, 0)});
    FakeEffect second({Led(5, 0, 20, 0)});
    LayerEntry* firstPlay = Play(first, 1);
    bool swapped = false;
    tickedPlayerLog->OnFrame([&](const SentFrame&) {
        if (!swapped) {
            swapped = true;
            player.Stop(firstPlay);
            player.Play(second.Handle(), 1);
        }
    });
    const auto before = Tick();
    ASSERT_TRUE(before);
    EXPECT_TRUE(before->Shows(5, 10, 0, 0));
    const auto after = Tick();
    ASSERT_TRUE(after);
    EXPECT_TRUE(after->Shows(5, 0, 20, 0));
}

}  // namespace
}  // namespace lighting::layers
