/*
 * Collects each benchmark's repetitions as they are reported and, after the last one, prints
 * Markdown tables over them. ReportRuns lets the console reporter print as usual, then files each
 * plain iteration run under its function name in figures_, one figure per repetition plus any
 * shown counters. Finalize must follow the last ReportRuns: it prints one row per benchmark in
 * registration order, then checks each ratio target whose two benchmarks both ran.
 */
#include "bench/summary_reporter.h"

#include <algorithm>
#include <iomanip>
#include <ostream>
#include <utility>

namespace lighting::bench {
namespace {

// Takes a copy so that it can sort; an even count averages the two middle values, so 1, 2, 3, 4
// gives middle 2 and (2 + 3) / 2 = 2.5.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

}  // namespace

// OO_Tabular makes the console print user counters as columns.
SummaryReporter::SummaryReporter(std::string figureCounter, double counterScale, std::string figureUnit,
                                 std::vector<RatioTarget> targets)
    : ConsoleReporter(OO_Tabular),
      figureCounter_(std::move(figureCounter)),
      counterScale_(counterScale),
      figureUnit_(std::move(figureUnit)),
      targets_(std::move(targets)) {}

void SummaryReporter::ReportRuns(const std::vector<Run>& reports) {
    ConsoleReporter::ReportRuns(reports);
    for (const Run& run : reports) {
        // Aggregates restate the repetitions; the medians are taken here.
        if (run.run_type != Run::RT_Iteration || run.error_occurred) {
            continue;
        }
        // Repetitions share the function name, so each adds one value to the same entry;
        // try_emplace keeps the family index of the first.
        const std::string name = run.run_name.function_name;
        const auto entry = figures_.try_emplace(name, Figures{run.family_index, "", {}, {}}).first;
        for (const std::string& shown : shownCounters_) {
            const auto value = run.counters.find(shown);
            if (value != run.counters.end()) {
                entry->second.shown[shown].push_back(value->second.value);
            }
        }
        const auto counter = run.counters.find(figureCounter_);
        if (counter != run.counters.end()) {
            entry->second.unit = figureUnit_;
            entry->second.values.push_back(counter->second.value * counterScale_);
        } else {
            // GetAdjustedCPUTime is per iteration in the run's time unit; dividing by the unit's
            // multiplier gives seconds and 1e9 turns them into ns, so 2.5 ms becomes 2.5 / 1e3 *
            // 1e9 = 2.5e6 ns.
            entry->second.unit = "ns";
            // CPU time rather than wall time: it is the less disturbed by
            // other processes on a busy machine.
            entry->second.values.push_back(run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) *
                                           1e9);
        }
    }
}

void SummaryReporter::Finalize() {
    std::ostream& out = GetOutputStream();
    out << std::fixed << std::setprecision(3);
    out << "\n| benchmark | median | min | max | unit | runs |";
    for (const std::string& shown : shownCounters_) {
        out << " " << shown << " |";
    }
    // The trailing colons right-align the numeric columns.
    out << "\n|---|---:|---:|---:|---|---:|";
    for (std::size_t i = 0; i < shownCounters_.size(); ++i) {
        out << "---:|";
    }
    out << "\n";
    std::vector<const std::pair<const std::string, Figures>*> inOrder;
    for (const auto& entry : figures_) {
        inOrder.push_back(&entry);
    }
    // figures_ is ordered by name; sorting by family restores registration order.
    std::ranges::sort(inOrder, {}, [](const auto* entry) { return entry->second.family; });
    for (const auto* entry : inOrder) {
        const std::string& name = entry->first;
        const Figures& figures = entry->second;
        const auto [low, high] = std::minmax_element(figures.values.begin(), figures.values.end());
        out << "| " << name << " | " << Median(figures.values) << " | " << *low << " | " << *high << " | "
            << figures.unit << " | " << figures.values.size() << " |";
        for (const std::string& shown : shownCounters_) {
            const auto values = figures.shown.find(shown);
            if (values != figures.shown.end()) {
                out << " " << Median(values->second);
            }
            // The cell is closed even without the counter, which leaves it blank.
            out << " |";
        }
        out << "\n";
    }
    bool header = false;
    for (const RatioTarget& target : targets_) {
        const auto numerator = figures_.find(target.numerator);
        const auto denominator = figures_.find(target.denominator);
        if (numerator == figures_.end() || denominator == figures_.end()) {
            continue;
        }
        // The heading appears only with the first target whose two benchmarks both ran, so with
        // none the ratio table is left out.
        if (!header) {
            out << "\n| ratio | value | target | met |\n|---|---:|---:|---|\n";
            header = true;
        }
        // 150 ns over 100 ns gives 1.5, which meets a limit of 1.5; a ratio above the limit prints
        // NO.
        const double ratio = Median(numerator->second.values) / Median(denominator->second.values);
        out << std::setprecision(2) << "| " << target.numerator << " / " << target.denominator << " | " << ratio
            << " | " << std::setprecision(1) << target.limit << " | " << (ratio <= target.limit ? "yes" : "NO")
            << " |\n";
    }
    out.flush();
}

}  // namespace lighting::bench
