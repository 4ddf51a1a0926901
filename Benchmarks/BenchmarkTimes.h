// The console reporter of the benchmarks that compare the data layer with bare SQLite: it keeps
// each benchmark's real time per iteration, by name and arguments, for the ratios printed at
// the end.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class TimesReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                // The minimum time a benchmark sets for itself is no part of its name here.
                benchmark::BenchmarkName name = run.run_name;
                name.min_time.clear();
                times[name.str()] = run.GetAdjustedRealTime();
            }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};
