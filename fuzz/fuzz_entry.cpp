// libFuzzer's entry points, shared by the fuzz programs; each program
// brings its own limits.
#include <cstddef>
#include <cstdint>

#include "fuzz/input_run.h"
#include "fuzz/rate_report.h"

namespace {

lighting::fuzz::RateReport* rates = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    rates = new lighting::fuzz::RateReport(lighting::fuzz::RateWindowFromEnvironment());
    lighting::fuzz::StartPlayer();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    lighting::fuzz::RunInput(data, size, lighting::fuzz::kProgramLimits);
    rates->CountExecution();
    return 0;
}
