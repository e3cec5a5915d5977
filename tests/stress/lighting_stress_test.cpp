// Several host threads drive both effect libraries through their exports
// while the layer player plays their effects and its callback plays and
// stops effects of its own. Run under ThreadSanitizer, this is where a race
// or a lock-order inversion between the libraries shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "OrvoVask.h"
#include "TarvexLayers.h"
#include "TarvexVask.h"
#include "stress/watchdog.h"

namespace lighting::stress {
namespace {

using namespace std::chrono_literals;

constexpr auto kRunTime = 3s;
// Generous for a loaded sanitizer run; a bound on a hang, not a measure.
constexpr auto kWatchdogBound = 120s;
constexpr int kHostThreads = 4;
constexpr std::size_t kMaxEffects = 240;
constexpr std::size_t kMaxCallbackPlays = 6;
constexpr std::size_t kMaxHostPlays = 4;
// Each host thread plays on two layers of its own (the first host on -1,
// which plays as 0, and 1), the callback on three above them, and every one
// stops its plays oldest first. A stop removes the earliest play of its
// handle on its layer, so plays of one handle on one layer by two owners
// could otherwise strand a play that both owners believe stopped.
constexpr int32_t kCallbackLayer = 2 * kHostThreads;

enum class Library { Catalogue, Gradient, ProgressBar };

struct StressEffect {
    EffectHandle* handle;
    Library library;
};

// Three layouts of 16 LEDs on a 4 x 4 grid, with ids of the LED grid and of
// the fixed LED groups. They live for the process: a library keeps the
// address of the last one it was given.
std::array<LedPosition, 16> MakeCells(double cellSize) {
    static constexpr int32_t kIds[16] = {1, 2, 3, 4, 31, 43, 44, 60, 100, 148, 150, 152, 155, 160, 189, 190};
    std::array<LedPosition, 16> cells{};
    for (int i = 0; i < 16; ++i) {
        cells[i] = LedPosition{kIds[i], (i / 4) * cellSize, (i % 4) * cellSize, cellSize, cellSize};
    }
    return cells;
}
const std::array<LedPosition, 16> kSmallCells = MakeCells(5.0);
const std::array<LedPosition, 16> kLargeCells = MakeCells(20.0);
const LedPositions kSmallLayout{16, kSmallCells.data()};
const LedPositions kLargeLayout{16, kLargeCells.data()};
const LedPositions kHalfLayout{8, kLargeCells.data()};
const LedPositions* const kLayouts[] = {&kSmallLayout, &kLargeLayout, &kHalfLayout, nullptr};

constexpr int32_t kLedIds[] = {1, 2, 3, 4, 31, 43, 44, 60, 100, 148, 150, 152, 155, 160, 189, 190, 7, 500};

struct Counters {
    std::atomic<long> creations{0};
    std::atomic<long> frames{0};
    std::atomic<long> keyframes{0};
    std::atomic<long> ramps{0};
    std::atomic<long> progress{0};
    std::atomic<long> broadcasts{0};
    std::atomic<long> plays{0};
    std::atomic<long> stops{0};
    std::atomic<long> playerFrames{0};
    std::atomic<long> callbackPlays{0};
    std::atomic<long> badFrames{0};

    void Print() const {
        std::printf(
            "stress: %ld creations, %ld frames pulled, %ld keyframes, %ld ramps, %ld progress changes, "
            "%ld broadcasts, %ld plays and %ld stops from host threads, %ld player frames, %ld plays and stops "
            "from the callback, %ld malformed frames\n",
            creations.load(), frames.load(), keyframes.load(), ramps.load(), progress.load(), broadcasts.load(),
            plays.load(), stops.load(), playerFrames.load(), callbackPlays.load(), badFrames.load());
        std::fflush(stdout);
    }
};

// The player's thread runs until the library unloads, after this
// program's static objects are destroyed: what the callback touches is
// never destroyed.
Counters& counters = *new Counters;

bool IsChannel(int32_t value) { return value >= 0 && value <= 255; }

// count records, null exactly when there are none, channels in 0..255.
bool IsWellFormed(int32_t count, const LedColor* records) {
    if (count < 0 || (count == 0) != (records == nullptr)) {
        return false;
    }
    return std::all_of(records, records + count,
                       [](const LedColor& c) { return IsChannel(c.r) && IsChannel(c.g) && IsChannel(c.b); });
}

// The player sends each LED once.
bool HasRepeatedLed(int32_t count, const LedColor* records) {
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < count; ++i) {
        ids.push_back(records[i].ledId);
    }
    std::sort(ids.begin(), ids.end());
    return std::adjacent_find(ids.begin(), ids.end()) != ids.end();
}

// The effects made so far, shared by the host threads and the callback.
class EffectPool {
public:
    // Claims room for one more effect; false once the pool is full.
    bool Reserve() { return reserved_.fetch_add(1) < kMaxEffects; }
    void Add(StressEffect effect) {
        std::lock_guard<std::mutex> lock(mutex_);
        effects_.push_back(effect);
    }
    // False while empty.
    bool Pick(std::minstd_rand& random, StressEffect& effect) const {
        std::lock_guard<std::mutex> lock(mutex_);
        if (effects_.empty()) {
            return false;
        }
        effect = effects_[random() % effects_.size()];
        return true;
    }

private:
    std::atomic<std::size_t> reserved_{0};
    mutable std::mutex mutex_;
    std::vector<StressEffect> effects_;
};

EffectPool& pool = *new EffectPool;

// What the callback plays: it starts and stops plays of its own on every
// frame until the run winds down, then stops them all.
struct CallbackState {
    std::mutex mutex;
    std::condition_variable changed;
    std::minstd_rand random{99};
    std::vector<TarvexLayersPlay*> plays;
    bool windingDown = false;
    bool stoppedOwnPlays = false;
    // The frame after the callback stopped the last plays.
    bool finalFrameSeen = false;
    bool finalFrameBlack = false;
};

CallbackState& callbackState = *new CallbackState;

void LIGHTING_CALL ReceiveColors(int32_t count, const LedColor* records, SetColorsCompletion completion,
                                 void* context) {
    counters.playerFrames.fetch_add(1);
    if (!IsWellFormed(count, records) || HasRepeatedLed(count, records) || completion == nullptr ||
        context != nullptr) {
        counters.badFrames.fetch_add(1);
        return;
    }
    const bool black = std::all_of(records, records + count, [](const LedColor& c) { return c.r + c.g + c.b == 0; });

    std::vector<TarvexLayersPlay*> toStop;
    const EffectHandle* toPlay = nullptr;
    int32_t layer = 0;
    {
        std::lock_guard<std::mutex> lock(callbackState.mutex);
        if (callbackState.windingDown && !callbackState.stoppedOwnPlays) {
            toStop.swap(callbackState.plays);
            callbackState.stoppedOwnPlays = true;
        } else if (callbackState.windingDown) {
            if (!callbackState.finalFrameSeen) {
                callbackState.finalFrameSeen = true;
                callbackState.finalFrameBlack = black;
            }
        } else {
            StressEffect effect{};
            if (callbackState.plays.size() >= kMaxCallbackPlays) {
                toStop.push_back(callbackState.plays.front());
                callbackState.plays.erase(callbackState.plays.begin());
            } else if (pool.Pick(callbackState.random, effect)) {
                toPlay = effect.handle;
                layer = kCallbackLayer + static_cast<int32_t>(callbackState.random() % 3);
            }
        }
    }
    callbackState.changed.notify_all();
    // The player's lock is not held here, so its exports may be called.
    for (TarvexLayersPlay* play : toStop) {
        TarvexLayersStopEffect(play);
        counters.callbackPlays.fetch_add(1);
    }
    if (toPlay != nullptr) {
        TarvexLayersPlay* play = TarvexLayersPlayEffect(toPlay, layer);
        counters.callbackPlays.fetch_add(1);
        std::lock_guard<std::mutex> lock(callbackState.mutex);
        callbackState.plays.push_back(play);
    }
}

// Creates one effect of the kind'th creation function, every kind in turn.
StressEffect CreateEffect(int kind, std::minstd_rand& random) {
    const int32_t count = 1 + static_cast<int32_t>(random() % std::size(kLedIds));
    const int32_t* ids = kLedIds;
    RgbColor color{static_cast<int32_t>(random() % 300) - 20, 128, 300};
    RgbColor second{0, static_cast<int32_t>(random() % 256), 40};
    const TwoColorParameters params{static_cast<int32_t>(random() % 2), {255, 0, 0}, {0, 0, 255}};
    const auto speed = static_cast<int32_t>(random() % 3);
    const auto direction = static_cast<int32_t>(random() % 4);
    switch (kind) {
    case 0: return {OrvoVaskCreateBreatheEffect(count, ids, &color), Library::Catalogue};
    case 1: return {OrvoVaskCreateSlowBreatheEffect(count, ids, &color), Library::Catalogue};
    case 2: return {OrvoVaskCreateSlowLongBreatheEffect(count, ids, &color), Library::Catalogue};
    case 3: return {OrvoVaskCreateHeartbeatEffect(count, ids, &color), Library::Catalogue};
    case 4: return {OrvoVaskCreateSingleBlinkEffect(count, ids, &color), Library::Catalogue};
    case 5: return {OrvoVaskCreateDoubleBlinkEffect(count, ids, &color), Library::Catalogue};
    case 6: return {OrvoVaskCreateRapidBlinkEffect(count, ids, &color), Library::Catalogue};
    case 7: return {OrvoVaskCreateAlternatingRapidBlinkEffect(count, ids, &color, &second), Library::Catalogue};
    case 8: return {OrvoVaskCreateOffBeatEffect(count, ids, &color), Library::Catalogue};
    case 9: return {OrvoVaskCreateRainbowPulseEffect(count, ids, speed), Library::Catalogue};
    case 10: return {OrvoVaskCreateSolidColorEffect(count, ids, &color), Library::Catalogue};
    case 11: return {OrvoVaskCreateColorShiftEffect(count, ids, speed, params), Library::Catalogue};
    case 12: return {OrvoVaskCreateColorPulseEffect(count, ids, speed, params), Library::Catalogue};
    case 13: return {OrvoVaskCreateWaveEffect(count, ids, 3.0, 20.0, 2, 45, speed % 2, 0), Library::Catalogue};
    case 14: return {OrvoVaskCreateRainbowWaveEffect(count, ids, speed, direction), Library::Catalogue};
    case 15: return {OrvoVaskCreateColorWaveEffect(count, ids, speed, direction, params), Library::Catalogue};
    case 16: return {OrvoVaskCreateRippleEffect(count, ids, 4.0, 15.0, 2, 0), Library::Catalogue};
    case 17: return {OrvoVaskCreateVisorEffect(count, ids, speed, params), Library::Catalogue};
    case 18: return {OrvoVaskCreateRainEffect(count, ids, speed, params), Library::Catalogue};
    case 19: return {OrvoVaskCreateSpiralRainbowEffect(count, ids, speed, direction), Library::Catalogue};
    case 20: return {TarvexVaskCreateGradientEffect(count, ids, &color), Library::Gradient};
    default: return {TarvexVaskCreateProgressBarEffect(count, ids, &color, &second), Library::ProgressBar};
    }
}
constexpr int kCreationKinds = 22;

// One host thread: a random mix of every call a host makes, until the
// deadline.
void RunHost(int index, std::chrono::steady_clock::time_point deadline) {
    std::minstd_rand random(static_cast<unsigned>(index) + 1);
    std::vector<TarvexLayersPlay*> plays;
    int nextKind = index;
    while (std::chrono::steady_clock::now() < deadline) {
        StressEffect effect{};
        const unsigned op = random() % 10;
        if (op == 0 && pool.Reserve()) {
            effect = CreateEffect(nextKind, random);
            nextKind = (nextKind + 1) % kCreationKinds;
            if (effect.handle == nullptr) {
                counters.badFrames.fetch_add(1);
            } else {
                pool.Add(effect);
                counters.creations.fetch_add(1);
            }
            continue;
        }
        if (op == 1) {
            const LedPositions* layout = kLayouts[random() % std::size(kLayouts)];
            if (random() % 2 == 0) {
                OrvoVaskSetLedPositions(layout);
            } else {
                TarvexVaskSetLedPositions(layout);
            }
            counters.broadcasts.fetch_add(1);
            continue;
        }
        if (!pool.Pick(random, effect)) {
            continue;
        }
        void* target = effect.handle->effect;
        switch (op) {
        case 2:
        case 3:
        case 4: {
            const auto timeMs = static_cast<int32_t>(random() % 20000);
            Frame* frame = random() % 2 == 0                      ? effect.handle->getFrame(target, timeMs)
                           : effect.library == Library::Catalogue ? OrvoVaskGetFrame(target, timeMs)
                                                                  : TarvexVaskGetFrame(target, timeMs);
            const bool empty = frame == nullptr || frame->count == 0;
            // Only the gradient library answers "nothing to show", with
            // null; the catalogue always has a frame.
            const bool allowed = effect.library == Library::Catalogue ? frame != nullptr : frame == nullptr || !empty;
            if (!allowed || (frame != nullptr && !IsWellFormed(frame->count, frame->records))) {
                counters.badFrames.fetch_add(1);
            }
            effect.handle->freeFrame(frame);
            counters.frames.fetch_add(1);
            break;
        }
        case 5: {
            RgbColor color{static_cast<int32_t>(random() % 256), 0, 255};
            if (effect.library == Library::Catalogue) {
                OrvoVaskAddPointToEffect(target, static_cast<double>(random() % 101) / 100.0, &color);
                counters.keyframes.fetch_add(1);
            } else if (effect.library == Library::Gradient) {
                TarvexVaskAddRampToGradientEffect(target, 1 + static_cast<int32_t>(random() % 500), &color,
                                                  static_cast<double>(random() % 30) / 10.0);
                counters.ramps.fetch_add(1);
            } else {
                TarvexVaskSetProgress(target, static_cast<int32_t>(random() % 120) - 10);
                if (random() % 50 == 0) {
                    TarvexVaskHideProgressBar(target);
                }
                counters.progress.fetch_add(1);
            }
            break;
        }
        case 6:
        case 7:
            if (plays.size() < kMaxHostPlays) {
                const auto upper = static_cast<int32_t>(random() % 2);
                const int32_t layer = index == 0 && upper == 0 ? -1 : 2 * index + upper;
                plays.push_back(TarvexLayersPlayEffect(effect.handle, layer));
                counters.plays.fetch_add(1);
            }
            break;
        default:
            if (!plays.empty()) {
                TarvexLayersStopEffect(plays.front());
                plays.erase(plays.begin());
                counters.stops.fetch_add(1);
            }
        }
    }
    for (TarvexLayersPlay* play : plays) {
        TarvexLayersStopEffect(play);
        counters.stops.fetch_add(1);
    }
}

TEST(LightingStressTest, HostThreadsAndCallbackDriveAllThreeLibraries) {
    const Watchdog watchdog(kWatchdogBound, [] { counters.Print(); });
    OrvoVaskSetLedPositions(&kSmallLayout);
    TarvexVaskSetLedPositions(&kSmallLayout);
    TarvexLayersInitialize(&ReceiveColors);

    const auto deadline = std::chrono::steady_clock::now() + kRunTime;
    std::vector<std::thread> hosts;
    for (int i = 0; i < kHostThreads; ++i) {
        hosts.emplace_back(RunHost, i, deadline);
    }
    for (std::thread& host : hosts) {
        host.join();
    }

    // Every host play is stopped. One more play, handed to the callback,
    // keeps the player sending; once the callback has stopped its plays,
    // the next frame is the final one, with every LED black.
    RgbColor white{255, 255, 255};
    static constexpr int32_t kOneLed[] = {1};
    EffectHandle* solid = OrvoVaskCreateSolidColorEffect(1, kOneLed, &white);
    ASSERT_NE(solid, nullptr);
    TarvexLayersPlay* last = TarvexLayersPlayEffect(solid, 0);
    ASSERT_NE(last, nullptr);
    std::unique_lock<std::mutex> lock(callbackState.mutex);
    callbackState.plays.push_back(last);
    callbackState.windingDown = true;
    const bool wound = callbackState.changed.wait_for(lock, 60s, [] { return callbackState.finalFrameSeen; });
    const bool black = callbackState.finalFrameBlack;
    lock.unlock();
    counters.Print();

    ASSERT_TRUE(wound) << "no frame after every play was stopped";
    EXPECT_TRUE(black) << "the frame after the last stop shows every LED black";
    EXPECT_EQ(counters.badFrames.load(), 0);
    EXPECT_GT(counters.creations.load(), 0);
    EXPECT_GT(counters.playerFrames.load(), 10);
    EXPECT_GT(counters.callbackPlays.load(), 0);
}

}  // namespace
}  // namespace lighting::stress
