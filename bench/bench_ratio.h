// A benchmark binary's main that prints, after the usual table, the ratio of each of our
// benchmarks to its baseline: real time per iteration, both measured in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace tvx_bench {

// One of our benchmarks and the baseline it is held against, by name and arguments
// ("BM_FractalGrid/1024").
struct RatioPair {
    const char *ours;
    const char *baseline;
};

// The console table, and each benchmark's real time per iteration in seconds: the median of
// its repetitions when there are some, else the mean of its runs.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Coloured on a terminal only, as the library's own console table.
    RatioReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}

    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &run : runs)
            note(run);
        ConsoleReporter::ReportRuns(runs);
    }

    // The time of a benchmark, or a negative value when it did not run.
    double seconds(const std::string &name) const {
        auto found = times_.find(name);
        if (found == times_.end())
            return -1;
        const Times &t = found->second;
        if (t.median >= 0)
            return t.median;
        if (t.runs.empty())
            return -1;
        double sum = 0;
        for (double s : t.runs)
            sum += s;
        return sum / double(t.runs.size());
    }

private:
    struct Times {
        double median = -1;
        std::vector<double> runs;
    };

    void note(const Run &run) {
        if (run.error_occurred)
            return;
        std::string name = run.run_name.function_name;
        if (!run.run_name.args.empty())
            name += "/" + run.run_name.args;
        const double s =
            run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        if (run.run_type == Run::RT_Iteration)
            times_[name].runs.push_back(s);
        else if (run.aggregate_name == "median")
            times_[name].median = s;
    }

    std::map<std::string, Times> times_;
};

// Runs the selected benchmarks as the library's own main does, then prints one line per pair
// whose both sides ran: "ratio ours / baseline = x".
inline int RunWithRatios(int argc, char **argv, std::initializer_list<RatioPair> pairs) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const RatioPair &pair : pairs) {
        const double ours = reporter.seconds(pair.ours), base = reporter.seconds(pair.baseline);
        if (ours < 0 || base <= 0)
            continue;
        std::printf("ratio %s / %s = %.2f\n", pair.ours, pair.baseline, ours / base);
    }
    std::fflush(stdout);
    benchmark::Shutdown();
    return 0;
}

} // namespace tvx_bench

// Defines main() for a bench file: the pairs are RatioPair initialisers.
#define TVX_BENCHMARK_MAIN_WITH_RATIOS(...)                                                        \
    int main(int argc, char **argv) {                                                              \
        return tvx_bench::RunWithRatios(argc, argv, {__VA_ARGS__});                                \
    }
