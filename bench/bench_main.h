#pragma once

#include "bench/summary_reporter.h"

namespace lighting::bench {

// Initialises the benchmark library from the command line, runs the
// registered benchmarks with the reporter on a steady allocator and
// returns the process's exit code.
int RunBenchmarks(int argc, char** argv, SummaryReporter& reporter);

}  // namespace lighting::bench
