#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace lighting::bench {

// A target that compares two benchmarks of the same run: the median of
// numerator over the median of denominator, at most limit.
struct RatioTarget {
    std::string numerator;
    std::string denominator;
    double limit;
};

// The console output, then, once every benchmark has run, a Markdown table
// of each benchmark's median and spread and one of the ratio targets.
// A benchmark's figure is its counter named figureCounter when it has one
// (scaled by counterScale), its CPU time per iteration in ns otherwise.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    SummaryReporter(std::string figureCounter, double counterScale, std::string figureUnit,
                    std::vector<RatioTarget> targets);

    // Adds a column with the median of the counter, blank for benchmarks
    // without it.
    void ShowCounter(std::string counter) { shownCounters_.push_back(std::move(counter)); }

    void ReportRuns(const std::vector<Run>& reports) override;
    void Finalize() override;

private:
    struct Figures {
        // Registration order, whatever order the runs came in.
        int64_t family;
        std::string unit;
        std::vector<double> values;
        std::map<std::string, std::vector<double>> shown;
    };

    std::string figureCounter_;
    double counterScale_;
    std::string figureUnit_;
    std::vector<RatioTarget> targets_;
    std::vector<std::string> shownCounters_;
    std::map<std::string, Figures> figures_;
};

}  // namespace lighting::bench
