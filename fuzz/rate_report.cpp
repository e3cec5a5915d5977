/*
 * Counts executions and, each time a window has elapsed, prints that window's rate and the running
 * total to stderr; the window comes from the environment.
 */
#include "fuzz/rate_report.h"

#include <cstdio>
#include <cstdlib>

namespace lighting::fuzz {

RateReport::RateReport(int windowSeconds) : window_(windowSeconds), start_(Clock::now()), windowStart_(start_) {}

void RateReport::CountExecution() {
    // A zero or negative window turns off even the counting.
    if (window_.count() <= 0) {
        return;
    }
    ++executions_;
    ++windowExecutions_;
    const Clock::time_point now = Clock::now();
    if (now - windowStart_ < window_) {
        return;
    }
    // Divides by the real elapsed time rather than the window, so 1200 executions over 12.5 s
    // print 96.
    const double seconds = std::chrono::duration<double>(now - windowStart_).count();
    const auto from = std::chrono::duration_cast<std::chrono::seconds>(windowStart_ - start_).count();
    const auto to = std::chrono::duration_cast<std::chrono::seconds>(now - start_).count();
    std::fprintf(stderr, "fuzz rate: %lld-%lld s: %.0f executions a second (%llu in all)\n",
                 static_cast<long long>(from), static_cast<long long>(to),
                 static_cast<double>(windowExecutions_) / seconds, static_cast<unsigned long long>(executions_));
    windowStart_ = now;
    windowExecutions_ = 0;
}

int RateWindowFromEnvironment() {
    const char* value = std::getenv("LIGHTING_FUZZ_RATE_WINDOW");
    // Non-numeric text parses to 0, which silences the reports.
    return value == nullptr ? 0 : std::atoi(value);
}

}  // namespace lighting::fuzz
