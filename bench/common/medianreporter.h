#pragma once
// A console reporter that also keeps each benchmark's time, for the ratios printed after
// the run: with --benchmark_repetitions the median stands for the benchmark, the machine
// being shared. Kept for each: the real time, the CPU time and the user counters.
#include <benchmark/benchmark.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace bench {

class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            const std::string name = r.run_name.str();
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if ((r.run_type == Run::RT_Iteration && !medians.count(name)) || median) {
                times[name] = r.GetAdjustedRealTime();
                cpuTimes[name] = r.GetAdjustedCPUTime();
                auto& kept = counters[name];
                for (const auto& [counter, value] : r.counters) kept[counter] = value.value;
            }
            if (median) medians.insert(name);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> times;                            // by benchmark name: real time
    std::map<std::string, double> cpuTimes;                         // by benchmark name: CPU time of this process
    std::map<std::string, std::map<std::string, double>> counters;  // by benchmark name, then counter

private:
    std::set<std::string> medians;
};

}  // namespace bench
