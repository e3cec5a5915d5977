#include "bench/bench_main.h"

#include <malloc.h>

namespace lighting::bench {
namespace {

// A frame of 10,000 LEDs allocates two blocks of 160 KB. Depending on the
// state of the heap, glibc either reuses them or hands them back to the
// kernel at every free, and then every frame pays some 80 page faults
// (over 1 ms here), whatever the effect. Neither trimming nor mapping
// large blocks, the figures measure the kit rather than that heuristic.
void KeepFreedMemory() {
    constexpr int kLarge = 16 << 20;
    mallopt(M_MMAP_THRESHOLD, kLarge);
    mallopt(M_TRIM_THRESHOLD, kLarge * 8);
}

}  // namespace

int RunBenchmarks(int argc, char** argv, SummaryReporter& reporter) {
    KeepFreedMemory();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace lighting::bench
