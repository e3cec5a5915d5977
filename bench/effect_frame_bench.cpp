// The cost of one frame of every effect through its library's exports,
// per LED, beside the floor that any frame of the same size pays.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "OrvoVask.h"
#include "TarvexVask.h"
#include "bench/bench_layouts.h"
#include "bench/player_stop_bench.h"
#include "bench/player_tick_bench.h"
#include "bench/bench_main.h"
#include "core/frame_records.h"

namespace lighting::bench {
namespace {

// Seconds per LED, shown as nanoseconds in the summary.
constexpr const char* kPerLedCounter = "per_led";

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

struct EffectCase {
    std::string name;
    EffectClass effectClass;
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
    EffectHandle* handle = OrvoVaskCreateWaveEffect(layout.Count(), layout.ids.data(), layout.columns / 3.0,
                                                    kBandSpeed, 30, 0, 0, 0);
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
        {"breathe", EffectClass::WholeEffect, OneColor(OrvoVaskCreateBreatheEffect), At(250)},
        {"slow_breathe", EffectClass::WholeEffect, OneColor(OrvoVaskCreateSlowBreatheEffect), At(700)},
        {"slow_long_breathe", EffectClass::WholeEffect, OneColor(OrvoVaskCreateSlowLongBreatheEffect), At(400)},
        {"heartbeat", EffectClass::WholeEffect, OneColor(OrvoVaskCreateHeartbeatEffect), At(300)},
        {"single_blink", EffectClass::WholeEffect, OneColor(OrvoVaskCreateSingleBlinkEffect), At(40)},
        {"double_blink", EffectClass::WholeEffect, OneColor(OrvoVaskCreateDoubleBlinkEffect), At(220)},
        {"rapid_blink", EffectClass::WholeEffect, OneColor(OrvoVaskCreateRapidBlinkEffect), At(40)},
        {"alternating_rapid_blink", EffectClass::WholeEffect, CreateAlternatingBlink, At(40)},
        {"off_beat", EffectClass::WholeEffect, OneColor(OrvoVaskCreateOffBeatEffect), At(120)},
        {"rainbow_pulse", EffectClass::WholeEffect, Over(OrvoVaskCreateRainbowPulseEffect, 1), At(1000)},
        {"solid_color", EffectClass::WholeEffect, OneColor(OrvoVaskCreateSolidColorEffect), At(0)},
        {"color_shift", EffectClass::WholeEffect, Over(OrvoVaskCreateColorShiftEffect, 1, RedAndBlue()), At(2000)},
        {"color_pulse", EffectClass::WholeEffect, Over(OrvoVaskCreateColorPulseEffect, 1, RedAndBlue()), At(1000)},
        {"wave", EffectClass::Positional, CreateWave, WaveTimeMs},
        {"rainbow_wave", EffectClass::Positional, Over(OrvoVaskCreateRainbowWaveEffect, 1, 1), At(1000)},
        {"color_wave", EffectClass::Positional, Over(OrvoVaskCreateColorWaveEffect, 1, 1, RedAndBlue()), At(1000)},
        {"ripple", EffectClass::Positional, CreateRipple, RippleTimeMs},
        {"spiral_rainbow", EffectClass::Positional, Over(OrvoVaskCreateSpiralRainbowEffect, 1, 0), At(1000)},
        {"visor", EffectClass::Grid, Over(OrvoVaskCreateVisorEffect, 1, RedAndBlue()), At(1000)},
        {"rain", EffectClass::Grid, Over(OrvoVaskCreateRainEffect, 1, RedAndBlue()), At(1000)},
        {"ramped_gradient", EffectClass::WholeEffect, CreateRampedGradient, At(600)},
        {"progress_bar", EffectClass::WholeEffect, CreateProgressBar, At(0)},
    };
}

std::vector<const BenchLayout*> Layouts() { return {&KeyboardLayout(), &SquareLayout()}; }

std::string FloorName(const BenchLayout& layout) { return "floor/" + layout.name; }
std::string FrameName(const EffectCase& effect, const BenchLayout& layout) {
    return "frame/" + effect.name + "/" + layout.name;
}

// What every frame pays whatever the effect: its records built in a
// vector, copied into a new Frame, the vector freed, then the Frame.
void RegisterFloor(const BenchLayout& layout) {
    benchmark::RegisterBenchmark(FloorName(layout).c_str(), [&layout](benchmark::State& state) {
        const std::vector<int32_t>& ids = layout.ids;
        for (auto _ : state) {
            Frame* frame = nullptr;
            {
                std::vector<LedColor> records;
                records.reserve(ids.size());
                for (const int32_t id : ids) {
                    records.push_back(LedColor{id, 255, 0, 0});
                }
                frame = NewFrame(records);
            }
            // In the export's order: the effect's vector goes before the
            // host frees the frame. The allocator's reuse depends on it.
            benchmark::DoNotOptimize(frame);
            DeleteFrame(frame);
        }
        state.counters[kPerLedCounter] = PerLed(layout.Count());
    });
}

struct FrameShape {
    int32_t records = 0;
    int32_t lit = 0;
};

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
    benchmark::RegisterBenchmark(FrameName(effect, layout).c_str(), [&effect, &layout, handle](benchmark::State& state) {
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
    });
}

// The limit of each class, as a multiple of the floor per LED.
double FloorMultiple(EffectClass effectClass) {
    switch (effectClass) {
    case EffectClass::WholeEffect: return 3.0;
    case EffectClass::Positional: return 10.0;
    case EffectClass::Grid: return 20.0;
    }
    return 0.0;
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
            targets.push_back({FrameName(effect, *layout), FloorName(*layout), FloorMultiple(effect.effectClass)});
        }
    }
    RegisterPlayerTick();
    RegisterPlayerStops();
    SummaryReporter reporter(kPerLedCounter, 1e9, "ns/LED", std::move(targets));
    return RunBenchmarks(argc, argv, reporter);
}
