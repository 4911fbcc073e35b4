#pragma once

// The console reporter of the benchmarks that print a summary of their own
// after the table (ratio lines that tools/bench passes on): it keeps each
// run's real time per iteration, by the benchmark's name.

#include <benchmark/benchmark.h>
#include <map>
#include <string>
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
