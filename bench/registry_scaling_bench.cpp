// One frame of one effect while the registry holds 1, 1,000 and 100,000
// effects. The registry is the library's, process-wide: the extra effects
// are created once, as each size is first reached, so the sizes must run
// in ascending order, which is the order they are registered in.
//
// The measured effect is a breathe over one LED: its frame is almost all
// fixed cost (the look-up, the locks, the allocations), so the registry's
// share of it is as large as it can be.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "OrvoVask.h"
#include "bench/bench_layouts.h"
#include "bench/bench_main.h"

namespace lighting::bench {
namespace {

constexpr int64_t kSizes[] = {1, 1000, 100000};

int64_t registeredEffects = 0;

int32_t MeasuredLed() { return KeyboardLayout().ids.front(); }

// Created before any other effect, so that at size 1 it is the only one.
const EffectHandle& MeasuredEffect() {
    static const EffectHandle* const handle = [] {
        UseLayout(KeyboardLayout());
        RgbColor color{255, 255, 255};
        const int32_t id = MeasuredLed();
        EffectHandle* made = OrvoVaskCreateBreatheEffect(1, &id, &color);
        ++registeredEffects;
        return made;
    }();
    return *handle;
}

void RegisterUpTo(int64_t size) {
    const int32_t id = MeasuredLed();
    RgbColor color{0, 255, 0};
    for (; registeredEffects < size; ++registeredEffects) {
        OrvoVaskCreateBreatheEffect(1, &id, &color);
    }
}

std::string Name(int64_t size) { return "registry/breathe_1_led/" + std::to_string(size); }

}  // namespace
}  // namespace lighting::bench

int main(int argc, char** argv) {
    using namespace lighting::bench;
    for (const int64_t size : kSizes) {
        benchmark::RegisterBenchmark(Name(size).c_str(), [size](benchmark::State& state) {
            const EffectHandle& h = MeasuredEffect();
            RegisterUpTo(size);
            for (auto _ : state) {
                Frame* frame = h.getFrame(h.effect, 250);
                benchmark::DoNotOptimize(frame);
                h.freeFrame(frame);
            }
            state.counters["registered"] = static_cast<double>(registeredEffects);
        });
    }
    SummaryReporter reporter("", 1.0, "ns", {{Name(kSizes[2]), Name(kSizes[0]), 1.5}});
    return RunBenchmarks(argc, argv, reporter);
}
