// One rebuild of an effect's geometry after new LED positions, at 10,000
// records: what every registered effect pays in a position broadcast. The
// effects are the library's classes, driven directly, so that nothing but
// the rebuild is measured.
//
// The layout is a 100 x 100 square of 10 x 10 cells with ids 1 to 10,000,
// so that the device's grid LEDs which rain and visor light are placed;
// two blocks of the same records alternate, since a block handed again is
// still a new layout.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_main.h"
#include "core/led_grid.h"
#include "effects/rain_lighting.h"
#include "effects/visor_lighting.h"
#include "effects/wave_lighting.h"

namespace lighting::bench {
namespace {

std::vector<LedPosition> NumberedSquare() {
    constexpr int32_t kSide = 100;
    std::vector<LedPosition> records;
    records.reserve(kSide * kSide);
    for (int32_t row = 0; row < kSide; ++row) {
        for (int32_t column = 0; column < kSide; ++column) {
            records.push_back(LedPosition{1 + row * kSide + column, row * 10.0, column * 10.0, 10.0, 10.0});
        }
    }
    return records;
}

const std::vector<LedPosition>& Records() {
    static const std::vector<LedPosition> records = NumberedSquare();
    return records;
}

std::vector<int32_t> GridIds() {
    std::vector<int32_t> ids;
    for (const auto& [id, cell] : GetLedGrid()) {
        ids.push_back(id);
    }
    return ids;
}

// Fixed colours: the rebuild is the same either way.
constexpr TwoColorParameters kColors{1, {255, 0, 0}, {0, 0, 255}};

template <class Configure>
void MeasureRebuild(benchmark::State& state, Lighting& effect, Configure&& configure) {
    const LedPositions blocks[] = {{static_cast<int32_t>(Records().size()), Records().data()},
                                   {static_cast<int32_t>(Records().size()), Records().data()}};
    configure();
    effect.SetLedPositions(&blocks[0]);
    std::size_t next = 1;
    for (auto _ : state) {
        effect.SetLedPositions(&blocks[next]);
        next ^= 1;
    }
}

// Rain and visor, over the device's grid LEDs.
template <class GridEffect>
void GridEffectRebuild(benchmark::State& state) {
    GridEffect effect;
    const std::vector<int32_t> ids = GridIds();
    MeasureRebuild(state, effect, [&] {
        effect.SetParameters(1, kColors);
        effect.SetLeds(static_cast<int32_t>(ids.size()), ids.data());
    });
}

void WaveRebuild(benchmark::State& state) {
    WaveLighting wave;
    std::vector<int32_t> ids;
    for (const LedPosition& record : Records()) {
        ids.push_back(record.ledId);
    }
    MeasureRebuild(state, wave, [&] {
        wave.SetAngle(0);
        wave.SetLeds(static_cast<int32_t>(ids.size()), ids.data());
    });
}

}  // namespace
}  // namespace lighting::bench

int main(int argc, char** argv) {
    using namespace lighting::bench;
    benchmark::RegisterBenchmark("rebuild/rain/10000", GridEffectRebuild<lighting::RainLighting>)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("rebuild/visor/10000", GridEffectRebuild<lighting::VisorLighting>)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("rebuild/wave/10000", WaveRebuild)->Unit(benchmark::kMicrosecond);
    SummaryReporter reporter("", 1.0, "ns", {});
    return RunBenchmarks(argc, argv, reporter);
}
