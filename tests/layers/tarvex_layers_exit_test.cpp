// What the player does when the process exits while effects play. The
// exit runs in a child process, with a copy of the shipped library of its
// own.
#if !defined(_WIN32)

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

#include "TarvexLayers.h"
#include "fake_effect.h"

namespace lighting::layers {
namespace {

using test_support::FakeEffect;

// A bound on a wait for the next 40 ms tick, not a measure.
constexpr auto kTickPatience = std::chrono::seconds(2);

// Frame requests that reach the effect; never destroyed, since the player
// thread may touch them at any time until it is stopped.
struct FrameRequests {
    std::mutex mutex;
    std::condition_variable arrived;
    long count = 0;
};
FrameRequests& requests = *new FrameRequests;

void CountRequest() {
    {
        std::lock_guard<std::mutex> lock(requests.mutex);
        ++requests.count;
    }
    requests.arrived.notify_all();
}

bool WaitForRequestAfter(long seen) {
    std::unique_lock<std::mutex> lock(requests.mutex);
    return requests.arrived.wait_for(lock, kTickPatience, [seen] { return requests.count > seen; });
}

void LIGHTING_CALL IgnoreColors(int32_t, const LedColor*, SetColorsCompletion, void*) {}

// Registered before the player starts, so it runs after whatever the player
// registered, as the static objects of the host and of the effect libraries
// are destroyed after the player's own exit handler. By then no frame may
// be asked for any more.
void CheckNoFrameAfterExitBegan() {
    long seen = 0;
    {
        std::lock_guard<std::mutex> lock(requests.mutex);
        seen = requests.count;
    }
    if (WaitForRequestAfter(seen)) {
        _exit(3);
    }
}

void PlayThenExit() {
    void* library = dlopen(TARVEXLAYERS_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        _exit(4);
    }
    const auto initialize =
        reinterpret_cast<decltype(&TarvexLayersInitialize)>(dlsym(library, "TarvexLayersInitialize"));
    const auto play = reinterpret_cast<decltype(&TarvexLayersPlayEffect)>(dlsym(library, "TarvexLayersPlayEffect"));
    if (initialize == nullptr || play == nullptr) {
        _exit(4);
    }
    auto* effect = new FakeEffect({LedColor{5, 0, 0, 90}});
    effect->OnFrame(&CountRequest);
    std::atexit(&CheckNoFrameAfterExitBegan);
    initialize(&IgnoreColors);
    if (play(effect->Handle(), 1) == nullptr || !WaitForRequestAfter(0)) {
        _exit(5);
    }
    std::exit(0);
}

TEST(TarvexLayersExitOrderDeathTest, StopsBeforeEarlierExitHandlersAndStatics) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(PlayThenExit(), ::testing::ExitedWithCode(0), "")
        << "code 3: the player still asked for frames while the process was tearing down";
}

}  // namespace
}  // namespace lighting::layers

#endif
