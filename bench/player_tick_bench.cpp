// One tick of the layer player, run by hand without its thread: eight
// plays on four layers, each over the whole keyboard, so that every LED
// gets eight records to compose. The tick includes the eight frames.
#include "bench/player_tick_bench.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "OrvoVask.h"
#include "TarvexVask.h"
#include "bench/bench_layouts.h"
#include "layers/player.h"
#include "layers/player_thread.h"

namespace lighting::bench {
namespace {

// The records a tick sends; read so that the send is not optimised away.
int32_t lastSentCount = 0;

void LIGHTING_CALL ReceiveColors(int32_t count, const LedColor* records, SetColorsCompletion /*completion*/,
                                 void* /*context*/) {
    benchmark::DoNotOptimize(records);
    lastSentCount = count;
}

struct Play {
    EffectHandle* handle;
    int32_t layer;
};

std::vector<Play> CreatePlays(const BenchLayout& layout) {
    const int32_t count = layout.Count();
    const int32_t* ids = layout.ids.data();
    RgbColor red{255, 0, 0};
    RgbColor green{0, 255, 0};
    RgbColor blue{0, 0, 255};
    RgbColor black{0, 0, 0};
    EffectHandle* gradient = TarvexVaskCreateGradientEffect(count, ids, &black);
    TarvexVaskAddRampToGradientEffect(gradient->effect, 1000, &red, 1.0);
    TarvexVaskAddRampToGradientEffect(gradient->effect, 1000, &black, 1.0);
    EffectHandle* bar = TarvexVaskCreateProgressBarEffect(count, ids, &green, &black);
    TarvexVaskSetProgress(bar->effect, 60);
    // A band a third of the keyboard wide, sweeping it every 4 s.
    EffectHandle* wave = OrvoVaskCreateWaveEffect(count, ids, 10.0, 10.0, 4, 0, 0, 0);
    OrvoVaskAddPointToEffect(wave->effect, 0.0, &red);
    OrvoVaskAddPointToEffect(wave->effect, 1.0, &blue);
    const TwoColorParameters redAndBlue{1, red, blue};
    return {
        {OrvoVaskCreateSolidColorEffect(count, ids, &blue), 0},
        {OrvoVaskCreateRainbowWaveEffect(count, ids, 1, 1), 0},
        {OrvoVaskCreateColorShiftEffect(count, ids, 1, redAndBlue), 1},
        {OrvoVaskCreateBreatheEffect(count, ids, &green), 1},
        {wave, 2},
        {OrvoVaskCreateHeartbeatEffect(count, ids, &red), 2},
        {gradient, 3},
        {bar, 3},
    };
}

}  // namespace

void RegisterPlayerTick() {
    benchmark::RegisterBenchmark("player_tick/8_plays_4_layers/keyboard", [](benchmark::State& state) {
        const BenchLayout& layout = KeyboardLayout();
        UseLayout(layout);
        static const std::vector<Play> plays = CreatePlays(layout);
        int64_t now = 0;
        layers::Player player([&now] { return now; }, &ReceiveColors);
        for (const Play& play : plays) {
            player.Play(play.handle, play.layer);
        }
        for (auto _ : state) {
            now += layers::kTickPeriod.count() * layers::kClockUnitsPerMs;
            player.RunPlayerTick();
        }
        state.counters["sent"] = lastSentCount;
    });
}

}  // namespace lighting::bench
