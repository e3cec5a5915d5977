// How regularly the layer player's thread calls the host: plays one effect
// through the exports, records when each frame arrives and prints the
// median and 99th-percentile interval and the drift from 40 ms per tick.
//
// Usage: player_timing [ticks]   (default 1000)
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "OrvoVask.h"
#include "TarvexLayers.h"
#include "bench/bench_layouts.h"

namespace lighting::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kTickMs = 40.0;

// Written by the player thread only; the count is published last.
std::vector<Clock::time_point> arrivals;
std::atomic<std::size_t> arrived{0};
// Every callback, also those after the arrivals are full.
std::atomic<int64_t> callbacks{0};

void LIGHTING_CALL RecordArrival(int32_t /*count*/, const LedColor* /*records*/, SetColorsCompletion /*completion*/,
                                 void* /*context*/) {
    const Clock::time_point now = Clock::now();
    const std::size_t index = arrived.load(std::memory_order_relaxed);
    if (index < arrivals.size()) {
        arrivals[index] = now;
        arrived.store(index + 1, std::memory_order_release);
    }
    callbacks.fetch_add(1, std::memory_order_relaxed);
}

double Milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

// Nearest rank.
double Percentile(const std::vector<double>& sorted, double percent) {
    const auto rank = static_cast<std::size_t>(percent / 100.0 * static_cast<double>(sorted.size()) + 0.5);
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

// After the stop, the player sends one last frame and then nothing: once
// no callback has come for a few ticks, no frame of the effect is under
// way and the libraries may unload.
void WaitUntilQuiet() {
    int64_t seen = -1;
    while (seen != callbacks.load()) {
        seen = callbacks.load();
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
}

int Run(int ticks) {
    arrivals.resize(static_cast<std::size_t>(ticks) + 1);
    const BenchLayout& layout = KeyboardLayout();
    UseLayout(layout);
    RgbColor color{255, 0, 0};
    const EffectHandle* handle = OrvoVaskCreateBreatheEffect(layout.Count(), layout.ids.data(), &color);
    TarvexLayersInitialize(&RecordArrival);
    TarvexLayersPlay* play = TarvexLayersPlayEffect(handle, 0);
    if (handle == nullptr || play == nullptr) {
        std::fprintf(stderr, "player_timing: could not start a play\n");
        return 1;
    }
    while (arrived.load(std::memory_order_acquire) < arrivals.size()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    TarvexLayersStopEffect(play);
    WaitUntilQuiet();

    std::vector<double> intervals;
    for (std::size_t i = 1; i < arrivals.size(); ++i) {
        intervals.push_back(Milliseconds(arrivals[i] - arrivals[i - 1]));
    }
    std::sort(intervals.begin(), intervals.end());
    const double total = Milliseconds(arrivals.back() - arrivals.front());
    std::printf("ticks: %d\n", ticks);
    std::printf("median interval: %.3f ms\n", Percentile(intervals, 50.0));
    std::printf("99th-percentile interval: %.3f ms\n", Percentile(intervals, 99.0));
    std::printf("shortest, longest: %.3f ms, %.3f ms\n", intervals.front(), intervals.back());
    std::printf("drift: %.3f ms (%.3f ms for %d ticks of %.0f ms)\n", total - kTickMs * ticks, total, ticks, kTickMs);
    return 0;
}

}  // namespace
}  // namespace lighting::bench

int main(int argc, char** argv) {
    const int ticks = argc > 1 ? std::atoi(argv[1]) : 1000;
    if (ticks < 1) {
        std::fprintf(stderr, "usage: player_timing [ticks]\n");
        return 2;
    }
    return lighting::bench::Run(ticks);
}
