#pragma once

#include <chrono>
#include <cstdint>

namespace lighting::fuzz {

// Prints the executions a second of each window of a run, so that a run
// shows whether it keeps its pace; libFuzzer's own figure is the average
// since the start, which hides a slowdown.
class RateReport {
public:
    // Silent when windowSeconds is 0.
    explicit RateReport(int windowSeconds);

    void CountExecution();

private:
    using Clock = std::chrono::steady_clock;

    std::chrono::seconds window_;
    Clock::time_point start_;
    Clock::time_point windowStart_;
    uint64_t executions_ = 0;
    uint64_t windowExecutions_ = 0;
};

// The window from LIGHTING_FUZZ_RATE_WINDOW (seconds), or 0.
int RateWindowFromEnvironment();

}  // namespace lighting::fuzz
