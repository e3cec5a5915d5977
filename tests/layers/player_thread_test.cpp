/*
 * Checks PlayerThread, which calls a tick function again and again on its own thread, and a Player
 * ticked that way on the wall clock. The thread tests show that ticks keep coming while the
 * function returns true, that returning false ends the thread after that tick, and that destroying
 * the thread waits for a tick under way. The player tests wait on TickCounter and threadLog rather
 * than on timing. They then check that frames come only while something plays, that a stop brings
 * one black frame and then silence, and that every fake frame is freed once the thread is gone.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "fake_effect.h"
#include "frame_log.h"
#include "layers/player.h"
#include "layers/player_thread.h"

namespace lighting::layers {
namespace {

using test_support::FakeEffect;
using test_support::FrameLog;
using test_support::GlobalFrameLog;
using test_support::kPatience;
using test_support::liveFakeFrames;
using test_support::ReceiveInto;
using test_support::SentFrame;

GlobalFrameLog threadLog = new FrameLog;

// Ticks seen so far, for waiting on the thread without measuring it.
class TickCounter {
public:
    void Count() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ++ticks_;
        }
        // Called on the player thread after each tick; the notify comes after the lock is
        // released.
        ticked_.notify_all();
    }
    // Waits until n ticks have run after this call began.
    bool WaitForTicks(int n) {
        std::unique_lock<std::mutex> lock(mutex_);
        // The target is taken under the lock from the count at the call, so earlier ticks don't
        // count: with 5 seen and n = 3, it waits for 8.
        const long target = ticks_ + n;
        return ticked_.wait_for(lock, kPatience, [&] { return ticks_ >= target; });
    }

private:
    std::mutex mutex_;
    std::condition_variable ticked_;
    long ticks_ = 0;
};

TEST(PlayerThreadTest, TicksAgainAndAgain) {
    TickCounter counter;
    const auto thread = PlayerThread::Start([&] {
        counter.Count();
        return true;
    });
    ASSERT_NE(thread, nullptr);
    EXPECT_TRUE(counter.WaitForTicks(3));
}

// Signals as the thread that made it ends.
class ThreadEnd {
public:
    // As a thread_local, this runs when the thread that first used it exits, so WaitForEnd
    // returning true means that thread has ended.
    ~ThreadEnd() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            ended = true;
        }
        changed.notify_all();
    }
    static bool WaitForEnd() {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, kPatience, [] { return ended; });
    }

private:
    static inline std::mutex mutex;
    static inline std::condition_variable changed;
    static inline bool ended = false;
};

// What a forked child's copy of the thread relies on to end.
TEST(PlayerThreadTest, ATickThatReturnsFalseEndsTheThreadAtOnce) {
    std::atomic<int> ticks{0};
    auto thread = PlayerThread::Start([&] {
        thread_local ThreadEnd end;
        return ++ticks < 3;
    });
    ASSERT_NE(thread, nullptr);
    ASSERT_TRUE(ThreadEnd::WaitForEnd());
    // Exactly 3: the third call returned false, and no fourth tick ran before the thread ended.
    EXPECT_EQ(ticks.load(), 3);
    thread.reset();
}

TEST(PlayerThreadTest, DestructionWaitsForTheTickUnderWay) {
    std::mutex mutex;
    std::condition_variable changed;
    bool inTick = false;
    bool destroying = false;
    bool tickFinished = false;
    auto thread = PlayerThread::Start([&] {
        std::unique_lock<std::mutex> lock(mutex);
        // Ticks after the first return at once, so only the first one ever blocks.
        if (tickFinished) {
            return true;
        }
        inTick = true;
        changed.notify_all();
        changed.wait(lock, [&] { return destroying; });
        tickFinished = true;
        return true;
    });
    ASSERT_NE(thread, nullptr);
    {
        std::unique_lock<std::mutex> lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, kPatience, [&] { return inTick; }));
    }
    // destroying is set before the reset so the blocked tick can finish; had reset returned before
    // tickFinished was set, the destruction would not have waited.
    std::thread destroyer([&] {
        {
            std::lock_guard<std::mutex> lock(mutex);
            destroying = true;
        }
        changed.notify_all();
        thread.reset();
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_TRUE(tickFinished);
    });
    destroyer.join();
}

// A player on the wall clock, ticked by its own thread. The effects are
// members made before the player and its thread, so they outlive both.
class ThreadedPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        threadLog->Clear();
        // The count comes after the player's tick, so WaitForTicks covers whole ticks; returning
        // the tick's result lets the player end the thread.
        thread = PlayerThread::Start([this] {
            const bool goOn = player.RunPlayerTick();
            counter.Count();
            return goOn;
        });
        ASSERT_NE(thread, nullptr);
    }

    static bool ShowsLed(const SentFrame& frame, int32_t r) { return frame.Shows(1, r, 0, 0); }

    FakeEffect effect{{LedColor{1, 40, 0, 0}}};
    TickCounter counter;
    Player player{WallClockNow, &ReceiveInto<&threadLog>};
    // Declared last, so it is destroyed first, which ends the ticks before player and effect go.
    std::unique_ptr<PlayerThread> thread;
};

TEST_F(ThreadedPlayerTest, SendsNothingBeforeTheFirstPlay) {
    ASSERT_TRUE(counter.WaitForTicks(3));
    EXPECT_EQ(threadLog->Count(), 0u);
}

TEST_F(ThreadedPlayerTest, SendsFramesWhilePlayingThenOneBlackFrameThenNothing) {
    std::size_t mark = threadLog->Count();
    LayerEntry* play = player.Play(effect.Handle(), 2);
    ASSERT_TRUE(threadLog->WaitForFrame(mark, [](const SentFrame& f) { return ShowsLed(f, 40); }));
    mark = threadLog->Count();
    // A second frame showing 40 after a fresh mark proves that frames keep coming, not just one.
    ASSERT_TRUE(threadLog->WaitForFrame(mark, [](const SentFrame& f) { return ShowsLed(f, 40); }));

    mark = threadLog->Count();
    player.Stop(play);
    ASSERT_TRUE(threadLog->WaitForFrame(mark, [](const SentFrame& f) { return ShowsLed(f, 0); }));
    const std::size_t sent = threadLog->Count();
    // Three more ticks with no new frame show that the black frame was the last one sent.
    ASSERT_TRUE(counter.WaitForTicks(3));
    EXPECT_EQ(threadLog->Count(), sent);
}

TEST_F(ThreadedPlayerTest, StoppingTheThreadWhilePlayingHandsBackEveryFrame) {
    const std::size_t mark = threadLog->Count();
    player.Play(effect.Handle(), 0);
    ASSERT_TRUE(threadLog->WaitForFrame(mark, [](const SentFrame& f) { return ShowsLed(f, 40); }));
    // Destroying the thread waits for any tick under way; a zero count afterwards shows that each
    // frame the player took was handed back to FreeFrame.
    thread.reset();
    EXPECT_EQ(liveFakeFrames.load(), 0);
}

}  // namespace
}  // namespace lighting::layers
