#pragma once

// The console reporter of the benchmarks that print a summary of their own
// after the table (ratio lines that tools/bench passes on): it keeps each
// run's real time per iteration, by the benchmark's name.

#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

class summary_reporter : public benchmark::ConsoleReporter {
public:
    using ConsoleReporter::ConsoleReporter;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (!run.error_occurred) {
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

/// Runs the benchmarks the command line chose with a summary_reporter, in
/// colour only on a terminal (a script reading the summary lines after the
/// table must find them at the start of the line, with no escape sequence
/// before them), and gives each run's real time per iteration by name.
inline std::map<std::string, double> RunBenchmarksForSummary() {
    summary_reporter reporter{isatty(STDOUT_FILENO) != 0 ? summary_reporter::OO_ColorTabular
                                                         : summary_reporter::OO_Tabular};
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return reporter.times;
}

/// The time of the run `name` in `times`, 0 when it did not run.
inline double TimeOf(const std::map<std::string, double>& times, const std::string& name) {
    const auto it = times.find(name);
    return it == times.end() ? 0.0 : it->second;
}
