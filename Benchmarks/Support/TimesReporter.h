// The console report of Google Benchmark that also keeps each benchmark's time per iteration,
// so that a benchmark program can print its comparison (a ratio against its target) at the end.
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
                // By name and arguments: the minimum time a benchmark sets for itself is no
                // part of the name here.
                benchmark::BenchmarkName name = run.run_name;
                name.min_time.clear();
                times[name.str()] = run.GetAdjustedRealTime();
                cpuTimes[name.str()] = run.GetAdjustedCPUTime();
            }
        ConsoleReporter::ReportRuns(runs);
    }
    // The time per iteration in the benchmark's unit; 0 for one that did not run.
    double Time(const std::string& name) const
    {
        const auto found = times.find(name);
        return found == times.end() ? 0.0 : found->second;
    }
    // The processor time per iteration, for runs whose real time is mostly waiting for the disk.
    double CpuTime(const std::string& name) const
    {
        const auto found = cpuTimes.find(name);
        return found == cpuTimes.end() ? 0.0 : found->second;
    }
    std::map<std::string, double> times;
    std::map<std::string, double> cpuTimes;
};
