// Stopping many plays at once, by hand without the player's thread: the
// stops of every play and the tick that removes them, as a host sees them
// from the first stop to the final frame. The effects give empty frames,
// so that the figure is the stops' alone.
#include "bench/player_stop_bench.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "layers/player.h"

namespace lighting::bench {
namespace {

Frame emptyFrame{0, nullptr};

Frame* LIGHTING_CALL GetEmptyFrame(void* /*effect*/, int32_t /*timeMs*/) { return &emptyFrame; }
void LIGHTING_CALL KeepFrame(Frame* /*frame*/) {}

void LIGHTING_CALL IgnoreColors(int32_t /*count*/, const LedColor* /*records*/, SetColorsCompletion /*completion*/,
                                void* /*context*/) {}

// A few handles, each played many times on each of a few layers: stops of
// plays that share a handle and a layer, and stops of plays that do not.
constexpr int kHandles = 8;
constexpr int kLayers = 4;

void StopEveryPlay(benchmark::State& state, std::size_t plays) {
    std::array<EffectHandle, kHandles> handles{};
    for (EffectHandle& handle : handles) {
        handle = EffectHandle{&handle, &GetEmptyFrame, &KeepFrame};
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto player = std::make_unique<layers::Player>([] { return int64_t{0}; }, &IgnoreColors);
        std::vector<layers::LayerEntry*> entries;
        entries.reserve(plays);
        for (std::size_t i = 0; i < plays; ++i) {
            entries.push_back(player->Play(&handles[i % kHandles], static_cast<int32_t>(i / kHandles % kLayers)));
        }
        player->RunPlayerTick();
        state.ResumeTiming();
        // Latest first: a stop's play is the last of its handle's.
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            player->Stop(*it);
        }
        player->RunPlayerTick();
        state.PauseTiming();
        player.reset();
        state.ResumeTiming();
    }
    state.counters["stops"] = static_cast<double>(plays);
}

}  // namespace

void RegisterPlayerStops() {
    for (const std::size_t plays : {4000, 16000}) {
        benchmark::RegisterBenchmark(("player_stops/" + std::to_string(plays) + "_at_once").c_str(),
                                     [plays](benchmark::State& state) { StopEveryPlay(state, plays); })
            ->Unit(benchmark::kMillisecond);
    }
}

}  // namespace lighting::bench
