#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <future>
#include <thread>
#include <vector>

#include "OrvoVask.h"
#include "TarvexLayers.h"
#include "frame_log.h"

namespace lighting::layers {
namespace {

using test_support::FrameLog;
using test_support::GlobalFrameLog;
using test_support::hostPlayerLog;
using test_support::InitializeHostPlayer;
using test_support::kPatience;
using test_support::ReceiveInto;
using test_support::SentFrame;

GlobalFrameLog ignoredLog = new FrameLog;

// The layout every OrvoVask effect here sees; the library keeps its
// address.
const LedPosition kCells[] = {
    {201, 0, 0, 1, 1}, {202, 0, 1, 1, 1}, {211, 0, 2, 1, 1}, {221, 0, 3, 1, 1}, {230, 1, 0, 1, 1},
    {231, 1, 1, 1, 1}, {232, 1, 2, 1, 1}, {233, 1, 3, 1, 1}, {240, 2, 0, 1, 1},
};
const LedPositions kLayout{static_cast<int32_t>(std::size(kCells)), kCells};

EffectHandle* SolidColor(std::vector<int32_t> ids, RgbColor color) {
    return OrvoVaskCreateSolidColorEffect(static_cast<int32_t>(ids.size()), ids.data(), &color);
}

bool IsDark(const SentFrame& frame, int32_t ledId) {
    const auto record = frame.Led(ledId);
    return !record || (record->r == 0 && record->g == 0 && record->b == 0);
}

// The player of this process, driven through its exports. Its callback is
// set once for the whole process; each test uses LEDs of its own, since
// every LED ever reported stays in the frames.
class TarvexLayersExportsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        OrvoVaskSetLedPositions(&kLayout);
        InitializeHostPlayer();
    }
    void TearDown() override {
        hostPlayerLog->OnFrame(nullptr);
        EXPECT_FALSE(hostPlayerLog->BadArguments());
    }

    // Stops the plays and waits until the given LEDs are dark.
    static bool StopAndWaitForDark(std::initializer_list<TarvexLayersPlay*> plays, std::vector<int32_t> leds) {
        const std::size_t mark = hostPlayerLog->Count();
        for (TarvexLayersPlay* play : plays) {
            TarvexLayersStopEffect(play);
        }
        return hostPlayerLog->WaitForFrame(mark, [&](const SentFrame& frame) {
            for (int32_t led : leds) {
                if (!IsDark(frame, led)) {
                    return false;
                }
            }
            return true;
        });
    }
};

TEST_F(TarvexLayersExportsTest, NullHandleAndNullPlayAreIgnored) {
    EXPECT_EQ(TarvexLayersPlayEffect(nullptr, 1), nullptr);
    TarvexLayersStopEffect(nullptr);
}

Frame* LIGHTING_CALL NoFrame(void*, int32_t) { return nullptr; }
void LIGHTING_CALL FreeNothing(Frame*) {}

// No tick could call such a handle: the player takes it as it takes null.
TEST_F(TarvexLayersExportsTest, HandleWithoutFrameOrFreeFunctionIsNotPlayed) {
    int effect = 0;
    const EffectHandle handles[] = {
        {&effect, nullptr, &FreeNothing}, {&effect, &NoFrame, nullptr}, {&effect, nullptr, nullptr}};
    for (const EffectHandle& handle : handles) {
        EXPECT_EQ(TarvexLayersPlayEffect(&handle, 1), nullptr);
    }
    // The player goes on: a real play is still shown.
    EffectHandle* solid = SolidColor({202}, {0, 7, 0});
    ASSERT_NE(solid, nullptr);
    const std::size_t mark = hostPlayerLog->Count();
    TarvexLayersPlay* play = TarvexLayersPlayEffect(solid, 1);
    ASSERT_NE(play, nullptr);
    EXPECT_TRUE(hostPlayerLog->WaitForFrame(mark, [](const SentFrame& f) { return f.Shows(202, 0, 7, 0); }));
    EXPECT_TRUE(StopAndWaitForDark({play}, {202}));
}

TEST_F(TarvexLayersExportsTest, SecondInitializeKeepsTheFirstCallback) {
    TarvexLayersInitialize(&ReceiveInto<&ignoredLog>);
    EffectHandle* handle = SolidColor({240}, {1, 2, 3});
    ASSERT_NE(handle, nullptr);
    const std::size_t mark = hostPlayerLog->Count();
    TarvexLayersPlay* play = TarvexLayersPlayEffect(handle, 0);
    ASSERT_NE(play, nullptr);
    EXPECT_TRUE(hostPlayerLog->WaitForFrame(mark, [](const SentFrame& f) { return f.Shows(240, 1, 2, 3); }));
    EXPECT_TRUE(StopAndWaitForDark({play}, {240}));
    EXPECT_EQ(ignoredLog->Count(), 0u);
}

TEST_F(TarvexLayersExportsTest, SolidColoursOnTwoLayersComposeByLed) {
    EffectHandle* red = SolidColor({201, 202}, {255, 0, 0});
    EffectHandle* blue = SolidColor({202}, {0, 0, 255});
    ASSERT_NE(red, nullptr);
    ASSERT_NE(blue, nullptr);
    const std::size_t mark = hostPlayerLog->Count();
    TarvexLayersPlay* low = TarvexLayersPlayEffect(red, 1);
    TarvexLayersPlay* high = TarvexLayersPlayEffect(blue, 3);
    ASSERT_NE(low, nullptr);
    ASSERT_NE(high, nullptr);
    EXPECT_TRUE(hostPlayerLog->WaitForFrame(
        mark, [](const SentFrame& f) { return f.Shows(201, 255, 0, 0) && f.Shows(202, 0, 0, 255); }));
    EXPECT_TRUE(StopAndWaitForDark({low, high}, {201, 202}));
}

TEST_F(TarvexLayersExportsTest, BreatheRisesAndFalls) {
    const int32_t led[] = {211};
    RgbColor color{200, 100, 0};
    EffectHandle* breathe = OrvoVaskCreateBreatheEffect(1, led, &color);
    ASSERT_NE(breathe, nullptr);
    const std::size_t mark = hostPlayerLog->Count();
    TarvexLayersPlay* play = TarvexLayersPlayEffect(breathe, 2);
    ASSERT_NE(play, nullptr);
    bool sawFull = false;
    bool sawDim = false;
    EXPECT_TRUE(hostPlayerLog->WaitForFrame(mark, [&](const SentFrame& f) {
        const auto led = f.Led(211);
        if (led) {
            sawFull = sawFull || (led->r == 200 && led->g == 100);
            sawDim = sawDim || (led->r > 0 && led->r < 200 && led->b == 0);
        }
        return sawFull && sawDim;
    }));
    EXPECT_TRUE(StopAndWaitForDark({play}, {211}));
}

TEST_F(TarvexLayersExportsTest, EffectWithAnEmptyFrameKeepsPlaying) {
    // Created without positions, the solid colour has nothing to show.
    OrvoVaskSetLedPositions(nullptr);
    EffectHandle* handle = SolidColor({221}, {0, 80, 0});
    ASSERT_NE(handle, nullptr);
    std::size_t mark = hostPlayerLog->Count();
    TarvexLayersPlay* play = TarvexLayersPlayEffect(handle, 0);
    ASSERT_NE(play, nullptr);
    // An ended play sends at most one more frame: three mean it plays on.
    int frames = 0;
    EXPECT_TRUE(hostPlayerLog->WaitForFrame(mark, [&](const SentFrame& f) { return IsDark(f, 221) && ++frames == 3; }));
    mark = hostPlayerLog->Count();
    OrvoVaskSetLedPositions(&kLayout);
    EXPECT_TRUE(hostPlayerLog->WaitForFrame(mark, [](const SentFrame& f) { return f.Shows(221, 0, 80, 0); }));
    EXPECT_TRUE(StopAndWaitForDark({play}, {221}));
}

// Run under ThreadSanitizer: host threads and the callback play and stop
// while the player composes.
TEST_F(TarvexLayersExportsTest, HostThreadsPlayAndStopWhileThePlayerRuns) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 300;
    std::vector<EffectHandle*> handles;
    for (int t = 0; t < kThreads; ++t) {
        handles.push_back(SolidColor({230 + t}, {10 + t, 20, 30}));
        ASSERT_NE(handles.back(), nullptr);
    }
    EffectHandle* fromCallback = SolidColor({233}, {1, 1, 1});
    ASSERT_NE(fromCallback, nullptr);
    std::atomic<bool> running{true};
    hostPlayerLog->OnFrame([&](const SentFrame&) {
        if (running) {
            TarvexLayersStopEffect(TarvexLayersPlayEffect(fromCallback, 9));
        }
    });

    std::vector<std::thread> hosts;
    for (int t = 0; t < kThreads; ++t) {
        hosts.emplace_back([&, t] {
            for (int i = 0; i < kRounds; ++i) {
                TarvexLayersPlay* play = TarvexLayersPlayEffect(handles[t], i % 3);
                TarvexLayersPlay* again = TarvexLayersPlayEffect(handles[t], i % 3);
                if (i % 2 == 0) {
                    std::this_thread::yield();
                }
                TarvexLayersStopEffect(play);
                TarvexLayersStopEffect(again);
                TarvexLayersStopEffect(play);
            }
        });
    }
    for (std::thread& host : hosts) {
        host.join();
    }
    running = false;
    hostPlayerLog->OnFrame(nullptr);

    // A last play seen and stopped: every play before it is gone too.
    EffectHandle* sentinel = SolidColor({230}, {99, 99, 99});
    const std::size_t mark = hostPlayerLog->Count();
    TarvexLayersPlay* last = TarvexLayersPlayEffect(sentinel, 100);
    ASSERT_TRUE(hostPlayerLog->WaitForFrame(mark, [](const SentFrame& f) { return f.Shows(230, 99, 99, 99); }));
    EXPECT_TRUE(StopAndWaitForDark({last}, {230, 231, 232, 233}));
}

// The callbacks below touch nothing that static destruction takes away,
// since they may run while the process exits.
std::atomic<std::promise<void>*> firstFrameWaiter{nullptr};

void LIGHTING_CALL SignalFirstFrame(int32_t, const LedColor*, SetColorsCompletion, void*) {
    if (std::promise<void>* waiter = firstFrameWaiter.exchange(nullptr)) {
        waiter->set_value();
    }
}

void LIGHTING_CALL ExitOnFirstFrame(int32_t, const LedColor*, SetColorsCompletion, void*) { std::exit(0); }

std::atomic<EffectHandle*> playedFromCallback{nullptr};

// Plays and stops on every frame, for long enough that the process exits
// while it does, and the player is taken away under it.
void LIGHTING_CALL PlayAndStopOnEveryFrame(int32_t count, const LedColor* records, SetColorsCompletion completion,
                                           void* context) {
    SignalFirstFrame(count, records, completion, context);
    for (int i = 0; i < 2000; ++i) {
        TarvexLayersStopEffect(TarvexLayersPlayEffect(playedFromCallback.load(), i % 4));
    }
}

void PlayUntilExit(SetColorsCallback callback, bool exitHere) {
    TarvexLayersInitialize(callback);
    EffectHandle* handle = SolidColor({240}, {5, 5, 5});
    std::promise<void> firstFrame;
    firstFrameWaiter = &firstFrame;
    if (TarvexLayersPlayEffect(handle, 0) == nullptr) {
        return;
    }
    const bool sent = firstFrame.get_future().wait_for(kPatience) == std::future_status::ready;
    if (sent && exitHere) {
        std::exit(0);
    }
}

class TarvexLayersExitDeathTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A child of its own, so that it starts with a fresh player.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        OrvoVaskSetLedPositions(&kLayout);
    }
};

TEST_F(TarvexLayersExitDeathTest, ExitWhilePlayingStopsThePlayerCleanly) {
    EXPECT_EXIT(PlayUntilExit(&SignalFirstFrame, true), ::testing::ExitedWithCode(0), "");
}

// Run under ThreadSanitizer: the exit handler takes the player's thread
// away while the callback is inside the exports. Not on Windows, where this
// program links the player into the executable: the C runtime destroys the
// executable's static objects, the player's among them, before the system
// ends the player's thread, which keeps allocating from the callback. A
// host of TarvexLayers.dll never meets that, since the DLL's objects go
// only after the thread has ended (tests/windows plays through exit).
TEST_F(TarvexLayersExitDeathTest, ExitWhileTheCallbackPlaysAndStopsEffects) {
#if defined(_WIN32)
    GTEST_SKIP() << "the player is linked into this executable";
#endif
    playedFromCallback = SolidColor({240}, {6, 6, 6});
    EXPECT_EXIT(PlayUntilExit(&PlayAndStopOnEveryFrame, true), ::testing::ExitedWithCode(0), "");
}

TEST_F(TarvexLayersExitDeathTest, ExitFromTheCallbackDoesNotWaitForItsOwnThread) {
    EXPECT_EXIT(PlayUntilExit(&ExitOnFirstFrame, false), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace lighting::layers
