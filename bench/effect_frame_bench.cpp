// The cost of one frame of every effect through its library's exports,
// per LED, and the blocks it allocates, beside the floor that any frame of
// the same size pays.
#include <benchmark/benchmark.h>

#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "OrvoVask.h"
#include "TarvexVask.h"
#include "bench/bench_layouts.h"
#include "bench/bench_main.h"
#include "bench/counting_allocator.h"
#include "bench/player_stop_bench.h"
#include "bench/player_tick_bench.h"

namespace lighting::bench {
namespace {

// Seconds per LED, shown as nanoseconds in the summary.
constexpr const char* kPerLedCounter = "per_led";
// Blocks allocated per frame, the host's frame included.
constexpr const char* kAllocationsCounter = "allocs";

benchmark::Counter PerLed(int32_t ledCount) {
    return benchmark::Counter(ledCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

RgbColor Red() { return RgbColor{255, 0, 0}; }
RgbColor Blue() { return RgbColor{0, 0, 255}; }
TwoColorParameters RedAndBlue() { return TwoColorParameters{1, Red(), Blue()}; }

// How far an effect depends on the layout: whole-effect kinds colour every
// LED alike, positional kinds read the positions, grid kinds the device's
// fixed rows and columns.
enum class EffectClass { WholeEffect, Positional, Grid };

// The most an effect may cost, as a multiple of the floor per LED, on the
// keyboard and on 10,000 LEDs.
struct FloorLimits {
    double keyboard;
    double square;
};

constexpr FloorLimits kWholeEffectLimits{2.0, 1.5};
constexpr FloorLimits kWaveLimits{3.0, 3.0};
constexpr FloorLimits kCompositeLimits{6.0, 6.0};
constexpr FloorLimits kGridLimits{8.0, 8.0};

struct EffectCase {
    std::string name;
    EffectClass effectClass;
    FloorLimits limits;
    // Creates the effect over every LED of the layout, which is current.
    std::function<EffectHandle*(const BenchLayout&)> create;
    // A time at which the effect lights LEDs.
    std::function<int32_t(const BenchLayout&)> timeMs;
};

template <class Create>
std::function<EffectHandle*(const BenchLayout&)> OneColor(Create create) {
    return [create](const BenchLayout& layout) {
        RgbColor color = Red();
        return create(layout.Count(), layout.ids.data(), &color);
    };
}

// For the creation functions whose arguments after the LEDs are values.
template <class Create, class... Args>
std::function<EffectHandle*(const BenchLayout&)> Over(Create create, Args... args) {
    return [create, args...](const BenchLayout& layout) { return create(layout.Count(), layout.ids.data(), args...); };
}

std::function<int32_t(const BenchLayout&)> At(int32_t timeMs) {
    return [timeMs](const BenchLayout&) { return timeMs; };
}

EffectHandle* CreateAlternatingBlink(const BenchLayout& layout) {
    RgbColor first = Red();
    RgbColor second = Blue();
    return OrvoVaskCreateAlternatingRapidBlinkEffect(layout.Count(), layout.ids.data(), &first, &second);
}

EffectHandle* CreateRampedGradient(const BenchLayout& layout) {
    RgbColor start{0, 0, 0};
    EffectHandle* handle = TarvexVaskCreateGradientEffect(layout.Count(), layout.ids.data(), &start);
    RgbColor up{255, 0, 100};
    RgbColor down{0, 0, 0};
    TarvexVaskAddRampToGradientEffect(handle->effect, 1000, &up, 2.0);
    TarvexVaskAddRampToGradientEffect(handle->effect, 500, &down, 1.0);
    return handle;
}

EffectHandle* CreateProgressBar(const BenchLayout& layout) {
    RgbColor fill = Red();
    RgbColor empty = Blue();
    EffectHandle* handle = TarvexVaskCreateProgressBarEffect(layout.Count(), layout.ids.data(), &fill, &empty);
    TarvexVaskSetProgress(handle->effect, 50);
    return handle;
}

// Red at the band's front, green in the middle, blue at its back.
void AddBandKeyframes(const EffectHandle* handle) {
    RgbColor front = Red();
    RgbColor middle{0, 255, 0};
    RgbColor back = Blue();
    OrvoVaskAddPointToEffect(handle->effect, 0.0, &front);
    OrvoVaskAddPointToEffect(handle->effect, 0.5, &middle);
    OrvoVaskAddPointToEffect(handle->effect, 1.0, &back);
}

// The band and ring move at 10 LED units a second.
constexpr double kBandSpeed = 10.0;

// A band a third of the layout wide, looping every 30 s, from the left.
EffectHandle* CreateWave(const BenchLayout& layout) {
    EffectHandle* handle =
        OrvoVaskCreateWaveEffect(layout.Count(), layout.ids.data(), layout.columns / 3.0, kBandSpeed, 30, 0, 0, 0);
    AddBandKeyframes(handle);
    return handle;
}

// The band's front two thirds across: it covers the middle third.
int32_t WaveTimeMs(const BenchLayout& layout) {
    return static_cast<int32_t>(layout.columns * 2.0 / 3.0 / kBandSpeed * 1000.0);
}

// A ring a sixth of the layout wide.
EffectHandle* CreateRipple(const BenchLayout& layout) {
    EffectHandle* handle =
        OrvoVaskCreateRippleEffect(layout.Count(), layout.ids.data(), layout.columns / 6.0, kBandSpeed, 30, 0);
    AddBandKeyframes(handle);
    return handle;
}

// The ring's outer edge a third of the layout from the centre.
int32_t RippleTimeMs(const BenchLayout& layout) {
    return static_cast<int32_t>(layout.columns / 3.0 / kBandSpeed * 1000.0);
}

std::vector<EffectCase> EffectCases() {
    return {
        {"breathe", EffectClass::WholeEffect, kWholeEffectLimits, OneColor(OrvoVaskCreateBreatheEffect), At(250)},
        {"slow_breathe", EffectClass::WholeEffect, kWholeEffectLimits, OneColor(OrvoVaskCreateSlowBreatheEffect),
         At(700)},
        {"slow_long_breathe", EffectClass::WholeEffect, kWholeEffectLimits,
         OneColor(OrvoVaskCreateSlowLongBreatheEffect), At(400)},
        {"heartbeat", EffectClass::WholeEffect, kWholeEffectLimits, OneColor(OrvoVaskCreateHeartbeatEffect), At(300)},
        {"single_blink", EffectClass::WholeEffect, kWholeEffectLimits, OneColor(OrvoVaskCreateSingleBlinkEffect),
         At(40)},
        {"double_blink", EffectClass::WholeEffect, kWholeEffectLimits, OneColor(OrvoVaskCreateDoubleBlinkEffect),
         At(220)},
        {"rapid_blink", EffectClass::WholeEffect, kWholeEffectLimits, OneColor(OrvoVaskCreateRapidBlinkEffect), At(40)},
        {"alternating_rapid_blink", EffectClass::WholeEffect, kWholeEffectLimits, CreateAlternatingBlink, At(40)},
        {"off_beat", EffectClass::WholeEffect, kWholeEffectLimits, OneColor(OrvoVaskCreateOffBeatEffect), At(120)},
        {"rainbow_pulse", EffectClass::WholeEffect, kWholeEffectLimits, Over(OrvoVaskCreateRainbowPulseEffect, 1),
         At(1000)},
        {"solid_color", EffectClass::WholeEffect, kWholeEffectLimits, OneColor(OrvoVaskCreateSolidColorEffect), At(0)},
        {"color_shift", EffectClass::WholeEffect, kWholeEffectLimits,
         Over(OrvoVaskCreateColorShiftEffect, 1, RedAndBlue()), At(2000)},
        {"color_pulse", EffectClass::WholeEffect, kWholeEffectLimits,
         Over(OrvoVaskCreateColorPulseEffect, 1, RedAndBlue()), At(1000)},
        {"wave", EffectClass::Positional, kWaveLimits, CreateWave, WaveTimeMs},
        {"rainbow_wave", EffectClass::Positional, kWaveLimits, Over(OrvoVaskCreateRainbowWaveEffect, 1, 1), At(1000)},
        {"color_wave", EffectClass::Positional, kCompositeLimits,
         Over(OrvoVaskCreateColorWaveEffect, 1, 1, RedAndBlue()), At(1000)},
        {"ripple", EffectClass::Positional, kWaveLimits, CreateRipple, RippleTimeMs},
        {"spiral_rainbow", EffectClass::Positional, kCompositeLimits, Over(OrvoVaskCreateSpiralRainbowEffect, 1, 0),
         At(1000)},
        {"visor", EffectClass::Grid, kGridLimits, Over(OrvoVaskCreateVisorEffect, 1, RedAndBlue()), At(1000)},
        {"rain", EffectClass::Grid, kGridLimits, Over(OrvoVaskCreateRainEffect, 1, RedAndBlue()), At(1000)},
        {"ramped_gradient", EffectClass::WholeEffect, kWholeEffectLimits, CreateRampedGradient, At(600)},
        {"progress_bar", EffectClass::WholeEffect, kWholeEffectLimits, CreateProgressBar, At(0)},
    };
}

std::vector<const BenchLayout*> Layouts() { return {&KeyboardLayout(), &SquareLayout()}; }

std::string FloorName(const BenchLayout& layout) { return "floor/" + layout.name; }
std::string FrameName(const EffectCase& effect, const BenchLayout& layout) {
    return "frame/" + effect.name + "/" + layout.name;
}

// What no frame can avoid: the block the host receives, holding the Frame
// and its records, allocated, filled and freed.
void RegisterFloor(const BenchLayout& layout) {
    benchmark::RegisterBenchmark(FloorName(layout).c_str(), [&layout](benchmark::State& state) {
        const std::vector<int32_t>& ids = layout.ids;
        for (auto _ : state) {
            void* block = ::operator new(sizeof(Frame) + ids.size() * sizeof(LedColor));
            auto* frame = static_cast<Frame*>(block);
            auto* records = reinterpret_cast<LedColor*>(frame + 1);
            for (std::size_t i = 0; i < ids.size(); ++i) {
                records[i] = LedColor{ids[i], 255, 0, 0};
            }
            frame->count = static_cast<int32_t>(ids.size());
            frame->records = records;
            benchmark::DoNotOptimize(frame);
            benchmark::ClobberMemory();
            ::operator delete(block);
        }
        state.counters[kPerLedCounter] = PerLed(layout.Count());
        state.counters[kAllocationsCounter] = 1;
    });
}

struct FrameShape {
    int32_t records = 0;
    int32_t lit = 0;
};

// Counted over frames after the measured ones, so that scratch an effect
// keeps from frame to frame is already in place, as it is in a host.
double AllocationsPerFrame(const EffectHandle& h, int32_t timeMs) {
    constexpr int kFrames = 100;
    const int64_t before = AllocationCount();
    for (int i = 0; i < kFrames; ++i) {
        h.freeFrame(h.getFrame(h.effect, timeMs));
    }
    return static_cast<double>(AllocationCount() - before) / kFrames;
}

FrameShape ShapeOf(const EffectHandle& h, int32_t timeMs) {
    FrameShape shape;
    Frame* frame = h.getFrame(h.effect, timeMs);
    if (frame != nullptr) {
        shape.records = frame->count;
        for (int32_t i = 0; i < frame->count; ++i) {
            const LedColor& record = frame->records[i];
            shape.lit += (record.r | record.g | record.b) != 0 ? 1 : 0;
        }
    }
    h.freeFrame(frame);
    return shape;
}

void RegisterFrame(const EffectCase& effect, const BenchLayout& layout) {
    // Made on the first run only, so a filtered run creates only what it
    // measures.
    auto handle = std::make_shared<EffectHandle*>(nullptr);
    benchmark::RegisterBenchmark(FrameName(effect, layout).c_str(),
                                 [&effect, &layout, handle](benchmark::State& state) {
                                     UseLayout(layout);
                                     if (*handle == nullptr) {
                                         *handle = effect.create(layout);
                                     }
                                     const EffectHandle& h = **handle;
                                     const int32_t timeMs = effect.timeMs(layout);
                                     for (auto _ : state) {
                                         Frame* frame = h.getFrame(h.effect, timeMs);
                                         benchmark::DoNotOptimize(frame);
                                         h.freeFrame(frame);
                                     }
                                     state.counters[kPerLedCounter] = PerLed(layout.Count());
                                     // What the measured frame shows, so that a frame that lights
                                     // nothing stands out.
                                     const FrameShape shape = ShapeOf(h, timeMs);
                                     state.counters["records"] = shape.records;
                                     state.counters["lit"] = shape.lit;
                                     state.counters[kAllocationsCounter] = AllocationsPerFrame(h, timeMs);
                                 });
}

// A random-colour colour wave's frame after a jump from 0 to the last
// millisecond an int32 holds: the waves roll over on the frame after the
// jump, and every wave that rolled over on the way draws its colour. A new
// effect each time, made and jumped outside the measured time.
void RegisterFarJump() {
    benchmark::RegisterBenchmark("far_jump/color_wave_random",
                                 [](benchmark::State& state) {
                                     const BenchLayout& layout = KeyboardLayout();
                                     UseLayout(layout);
                                     for (auto _ : state) {
                                         state.PauseTiming();
                                         const TwoColorParameters randomColors{0, Red(), Blue()};
                                         EffectHandle* h = OrvoVaskCreateColorWaveEffect(
                                             layout.Count(), layout.ids.data(), 1, 1, randomColors);
                                         h->freeFrame(h->getFrame(h->effect, 0));
                                         h->freeFrame(h->getFrame(h->effect, std::numeric_limits<int32_t>::max()));
                                         state.ResumeTiming();
                                         Frame* frame = h->getFrame(h->effect, std::numeric_limits<int32_t>::max());
                                         benchmark::DoNotOptimize(frame);
                                         h->freeFrame(frame);
                                     }
                                 })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20);
}

}  // namespace
}  // namespace lighting::bench

int main(int argc, char** argv) {
    using namespace lighting::bench;
    // Static: the benchmarks keep references to them until the run ends.
    static const std::vector<EffectCase> effects = EffectCases();
    std::vector<RatioTarget> targets;
    // Grouped by layout, so that the layout switches once.
    for (const BenchLayout* layout : Layouts()) {
        RegisterFloor(*layout);
        for (const EffectCase& effect : effects) {
            if (effect.effectClass == EffectClass::Grid && layout != &KeyboardLayout()) {
                continue;
            }
            RegisterFrame(effect, *layout);
            const double limit = layout == &KeyboardLayout() ? effect.limits.keyboard : effect.limits.square;
            targets.push_back({FrameName(effect, *layout), FloorName(*layout), limit});
        }
    }
    RegisterFarJump();
    RegisterPlayerTick();
    RegisterPlayerStops();
    SummaryReporter reporter(kPerLedCounter, 1e9, "ns/LED", std::move(targets));
    reporter.ShowCounter(kAllocationsCounter);
    return RunBenchmarks(argc, argv, reporter);
}
