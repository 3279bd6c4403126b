#pragma once

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Prints the console's usual table, then the cost of benchmarks against baseline ones: the
// median of the ratios of their repetitions taken pairwise (interleaved when run with
// --benchmark_enable_random_interleaving), so that both sides of a ratio ran side by side.
// Ends with the process's peak memory.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Ratio {
        std::string measured;
        std::string baseline;
        std::string label;
        double target;
    };

    explicit RatioReporter(std::vector<Ratio> ratios) : ratios_(std::move(ratios)) {}
    RatioReporter(std::string measured, std::string baseline, std::string label, double target)
        : RatioReporter({{std::move(measured), std::move(baseline), std::move(label), target}}) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                times_[run.run_name.function_name][run.repetition_index] =
                    run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const Ratio& r : ratios_) {
            std::vector<double> ratios;
            for (const auto& [repetition, measured] : times_[r.measured]) {
                const auto baseline = times_[r.baseline].find(repetition);
                if (baseline != times_[r.baseline].end() && baseline->second > 0) {
                    ratios.push_back(measured / baseline->second);
                }
            }
            if (ratios.empty()) {
                continue;
            }
            std::sort(ratios.begin(), ratios.end());
            const size_t n = ratios.size();
            const double median =
                n % 2 == 1 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
            std::printf("%s = %.2f (median of %zu; %.2f to %.2f; target <= %.2f)\n",
                        r.label.c_str(), median, n, ratios.front(), ratios.back(), r.target);
        }
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("peak memory (maximum resident set): %.1f MiB\n",
                    static_cast<double>(usage.ru_maxrss) / 1024.0);
    }

private:
    std::vector<Ratio> ratios_;
    std::map<std::string, std::map<int64_t, double>> times_;
};
