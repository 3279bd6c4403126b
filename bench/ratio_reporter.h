#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Prints the console's usual table, then the cost of one benchmark against a baseline one:
// the median of the ratios of their repetitions taken in order (interleaved when run with
// --benchmark_enable_random_interleaving), so that both sides of a ratio ran side by side.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter(std::string measured, std::string baseline, std::string label, double target)
        : measured_(std::move(measured)),
          baseline_(std::move(baseline)),
          label_(std::move(label)),
          target_(target) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                times_[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const std::vector<double>& baseline = times_[baseline_];
        const std::vector<double>& measured = times_[measured_];
        std::vector<double> ratios;
        for (size_t i = 0; i < std::min(baseline.size(), measured.size()); ++i) {
            if (baseline[i] > 0 && measured[i] > 0) {
                ratios.push_back(measured[i] / baseline[i]);
            }
        }
        if (ratios.empty()) {
            return;
        }
        std::sort(ratios.begin(), ratios.end());
        const size_t n = ratios.size();
        const double median = n % 2 == 1 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
        std::printf("%s = %.2f (median of %zu, range %.2f-%.2f; target <= %.2f)\n", label_.c_str(),
                    median, n, ratios.front(), ratios.back(), target_);
    }

private:
    std::string measured_;
    std::string baseline_;
    std::string label_;
    double target_;
    std::map<std::string, std::vector<double>> times_;
};
