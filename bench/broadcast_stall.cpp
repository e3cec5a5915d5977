// How long a position broadcast keeps frames of other effects waiting,
// through the exports alone. While one thread broadcasts, another pulls
// frames of a one-LED breathe that no broadcast has to wait for, and the
// layer player plays a breathe of its own; the program prints how long
// the broadcasts took, the longest wait for one frame and the longest
// interval between two of the player's callbacks. Frames during which the
// scheduler took the thread off its core are told apart (by the thread's
// involuntary context switches), since on a busy machine those waits are
// the scheduler's, whatever the library does.
//
// Usage: broadcast_stall rain|mixed [broadcasts]
//   rain:  three rain effects over the device's grid LEDs, a layout of
//          10,000 records (default 20 broadcasts).
//   mixed: 1,000 effects, a quarter each wave, visor, rain and breathe,
//          over 190 LEDs (default 10 broadcasts, back to back).
// Each scenario fills the library's registry, so it runs in a process of
// its own.
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "OrvoVask.h"
#include "TarvexLayers.h"

namespace lighting::bench {
namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

// ids 1 to count on 10 x 10 cells, 100 to a row.
std::vector<LedPosition> Cells(int32_t count) {
    std::vector<LedPosition> cells;
    cells.reserve(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        cells.push_back(LedPosition{i + 1, 10.0 * (i / 100), 10.0 * (i % 100), 10.0, 10.0});
    }
    return cells;
}

std::vector<int32_t> Ids(int32_t count) {
    std::vector<int32_t> ids(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        ids[static_cast<std::size_t>(i)] = i + 1;
    }
    return ids;
}

// The player's callback: the longest interval between two calls while
// the interval is being watched.
std::atomic<bool> watching{false};
std::atomic<int64_t> lastCallNs{0};
std::atomic<int64_t> longestGapNs{0};

int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

void LIGHTING_CALL RecordCall(int32_t /*count*/, const LedColor* /*records*/, SetColorsCompletion /*completion*/,
                              void* /*context*/) {
    const int64_t now = NowNs();
    const int64_t last = lastCallNs.exchange(now);
    if (watching.load() && last != 0) {
        longestGapNs.store(std::max(longestGapNs.load(), now - last));
    }
}

// Frame waits in 10 µs steps up to 100 ms, the longest one exactly.
class WaitHistogram {
public:
    void Add(double ms) {
        const auto step = static_cast<std::size_t>(ms * 100.0);
        ++counts_[std::min(step, counts_.size() - 1)];
        ++total_;
        longest_ = std::max(longest_, ms);
    }
    // The wait that this share of the frames did not exceed, to 10 µs.
    double Percentile(double share) const {
        const auto rank = static_cast<int64_t>(share * static_cast<double>(total_));
        int64_t seen = 0;
        for (std::size_t step = 0; step < counts_.size(); ++step) {
            seen += counts_[step];
            if (seen > rank) {
                return static_cast<double>(step + 1) / 100.0;
            }
        }
        return longest_;
    }
    int64_t Over(double ms) const {
        int64_t over = 0;
        for (std::size_t step = static_cast<std::size_t>(ms * 100.0); step < counts_.size(); ++step) {
            over += counts_[step];
        }
        return over;
    }
    double Longest() const { return longest_; }
    int64_t Total() const { return total_; }

private:
    std::vector<int64_t> counts_ = std::vector<int64_t>(10001, 0);
    int64_t total_ = 0;
    double longest_ = 0.0;
};

struct Figures {
    std::vector<double> broadcastMs;
    WaitHistogram frameWaits;
    // The frames during which the scheduler did not take the thread off
    // its core: their waits are the library's, locks included.
    WaitHistogram unpreemptedWaits;
    // Frames that slept on a lock (a voluntary switch), and the longest.
    int64_t blockedFrames = 0;
    double longestBlockedMs = 0.0;
    double longestGapMs = 0.0;
};

struct Switches {
    long voluntary;
    long involuntary;
};

Switches ThreadSwitches() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return Switches{usage.ru_nvcsw, usage.ru_nivcsw};
}

// Pulls frames of probe while during() runs, and watches the player.
template <class During>
Figures Measure(const EffectHandle& probe, During&& during) {
    Figures figures;
    std::atomic<bool> done{false};
    std::thread puller([&] {
        int64_t frames = 0;
        while (!done.load()) {
            const Switches before = ThreadSwitches();
            const Clock::time_point start = Clock::now();
            Frame* frame = probe.getFrame(probe.effect, static_cast<int32_t>(frames % 100000));
            probe.freeFrame(frame);
            const double ms = Milliseconds(Clock::now() - start);
            const Switches after = ThreadSwitches();
            figures.frameWaits.Add(ms);
            if (after.involuntary == before.involuntary) {
                figures.unpreemptedWaits.Add(ms);
            }
            if (after.voluntary != before.voluntary) {
                ++figures.blockedFrames;
                figures.longestBlockedMs = std::max(figures.longestBlockedMs, ms);
            }
            ++frames;
        }
    });
    longestGapNs.store(0);
    watching.store(true);
    during(figures);
    watching.store(false);
    done.store(true);
    puller.join();
    figures.longestGapMs = static_cast<double>(longestGapNs.load()) / 1e6;
    return figures;
}

void Print(const char* phase, const Figures& figures) {
    const WaitHistogram& waits = figures.frameWaits;
    std::printf("%s:\n", phase);
    std::printf("  frame of an unrelated effect: longest %.3f ms, 99.9%% within %.2f ms, %lld of %lld over 2 ms\n",
                waits.Longest(), waits.Percentile(0.999), static_cast<long long>(waits.Over(2.0)),
                static_cast<long long>(waits.Total()));
    std::printf(
        "  of those not preempted by the scheduler: longest %.3f ms (%lld frames); slept on a lock: %lld, "
        "longest %.3f ms\n",
        figures.unpreemptedWaits.Longest(), static_cast<long long>(figures.unpreemptedWaits.Total()),
        static_cast<long long>(figures.blockedFrames), figures.longestBlockedMs);
    std::printf("  longest interval between player callbacks: %.3f ms\n", figures.longestGapMs);
}

// Stops the play and waits until its last callback has come and gone.
void StopPlay(TarvexLayersPlay* play) {
    TarvexLayersStopEffect(play);
    while (NowNs() - lastCallNs.load() < 200'000'000) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

int Run(bool mixed, int broadcasts) {
    const std::vector<LedPosition> cells = Cells(mixed ? 190 : 10000);
    const std::vector<int32_t> grid = Ids(190);
    OrvoVaskSetLedPositions(nullptr);
    RgbColor white{255, 255, 255};
    const int32_t one = 1;
    // Registered first, so that every broadcast rebuilds it first too and
    // then leaves it alone.
    const EffectHandle* probe = OrvoVaskCreateBreatheEffect(1, &one, &white);
    const EffectHandle* played = OrvoVaskCreateBreatheEffect(1, &one, &white);
    const TwoColorParameters colors{1, {255, 0, 0}, {0, 0, 255}};
    const auto count = static_cast<int32_t>(grid.size());
    const int kinds = mixed ? 250 : 0;
    for (int i = 0; i < kinds; ++i) {
        OrvoVaskCreateWaveEffect(count, grid.data(), 3.0, 20.0, 2, 30, 0, 0);
        OrvoVaskCreateVisorEffect(count, grid.data(), 1, colors);
        OrvoVaskCreateRainEffect(count, grid.data(), 1, colors);
        OrvoVaskCreateBreatheEffect(count, grid.data(), &white);
    }
    for (int i = 0; !mixed && i < 3; ++i) {
        OrvoVaskCreateRainEffect(count, grid.data(), 1, colors);
    }
    const LedPositions first{static_cast<int32_t>(cells.size()), cells.data()};
    OrvoVaskSetLedPositions(&first);

    TarvexLayersInitialize(&RecordCall);
    TarvexLayersPlay* play = TarvexLayersPlayEffect(played, 0);
    if (probe == nullptr || played == nullptr || play == nullptr) {
        std::fprintf(stderr, "broadcast_stall: could not create the effects\n");
        return 1;
    }
    // A few ticks first, so that the player is under way.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Broadcasts alternate between two blocks of the same records: each is
    // a new layout to the library.
    const LedPositions blocks[] = {first, {first.count, first.positions}};
    const Figures during = Measure(*probe, [&](Figures& figures) {
        for (int i = 0; i < broadcasts; ++i) {
            const Clock::time_point start = Clock::now();
            OrvoVaskSetLedPositions(&blocks[(i + 1) % 2]);
            figures.broadcastMs.push_back(Milliseconds(Clock::now() - start));
        }
    });
    double total = 0.0;
    for (const double ms : during.broadcastMs) {
        total += ms;
    }
    // As long again without a broadcast: what the machine's scheduling
    // alone costs the same frames.
    const Figures quiet = Measure(
        *probe, [&](Figures&) { std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(total)); });
    StopPlay(play);

    std::vector<double> sorted = during.broadcastMs;
    std::sort(sorted.begin(), sorted.end());
    std::printf("scenario: %s, %d broadcasts of %zu records\n",
                mixed ? "1,000 effects (wave, visor, rain, breathe)" : "three rain effects", broadcasts, cells.size());
    std::printf("broadcast: median %.3f ms, longest %.3f ms, all %.3f ms\n", sorted[sorted.size() / 2], sorted.back(),
                total);
    Print("during the broadcasts", during);
    Print("as long without broadcasts", quiet);
    return 0;
}

}  // namespace
}  // namespace lighting::bench

int main(int argc, char** argv) {
    // As the other benchmark programs do: glibc neither trims the heap nor
    // maps large blocks, so that no frame waits for the kernel to fault in
    // memory that a rebuild has just handed back.
    constexpr int kLarge = 16 << 20;
    mallopt(M_MMAP_THRESHOLD, kLarge);
    mallopt(M_TRIM_THRESHOLD, kLarge * 8);
    const bool valid = argc >= 2 && (std::strcmp(argv[1], "rain") == 0 || std::strcmp(argv[1], "mixed") == 0);
    const bool mixed = valid && std::strcmp(argv[1], "mixed") == 0;
    const int broadcasts = argc > 2 ? std::atoi(argv[2]) : mixed ? 10 : 20;
    if (!valid || broadcasts < 1) {
        std::fprintf(stderr, "usage: broadcast_stall rain|mixed [broadcasts]\n");
        return 2;
    }
    return lighting::bench::Run(mixed, broadcasts);
}
