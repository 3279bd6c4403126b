#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Prints the console's usual table, then the cost of one benchmark against a baseline one.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter(std::string measured, std::string baseline, std::string label, double target)
        : measured_(std::move(measured)),
          baseline_(std::move(baseline)),
          label_(std::move(label)),
          target_(target) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            times_[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const double baseline = times_[baseline_];
        const double measured = times_[measured_];
        if (baseline > 0 && measured > 0) {
            std::printf("%s = %.2f (target <= %.2f)\n", label_.c_str(), measured / baseline,
                        target_);
        }
    }

private:
    std::string measured_;
    std::string baseline_;
    std::string label_;
    double target_;
    std::map<std::string, double> times_;
};
