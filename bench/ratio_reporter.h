#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Prints the console's usual table, then the cost of each measured benchmark against its
// baseline: for every benchmark named measured + suffix whose partner baseline + suffix ran
// too, the ratio of their CPU times in each repetition and the median of those ratios.
// Pairing by repetition compares runs made close together when the repetitions are
// interleaved; CPU time leaves out the time the process waited on a busy machine.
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
                times_[run.benchmark_name()][run.repetition_index] = run.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [name, measured] : times_) {
            if (name.rfind(measured_, 0) != 0) {
                continue;
            }
            const std::string suffix = name.substr(measured_.size());
            const auto baseline = times_.find(baseline_ + suffix);
            if (baseline == times_.end()) {
                continue;
            }
            std::vector<double> ratios;
            for (const auto& [repetition, time] : measured) {
                const auto base = baseline->second.find(repetition);
                if (base != baseline->second.end() && base->second > 0) {
                    ratios.push_back(time / base->second);
                }
            }
            if (ratios.empty()) {
                continue;
            }
            std::sort(ratios.begin(), ratios.end());
            const size_t n = ratios.size();
            const double median =
                n % 2 == 1 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
            std::printf("%s%s = %.2f (median of %zu; %.2f to %.2f; target <= %.2f)%s\n",
                        label_.c_str(), suffix.c_str(), median, n, ratios.front(), ratios.back(),
                        target_, median <= target_ ? "" : "  OVER TARGET");
        }
    }

private:
    std::string measured_;
    std::string baseline_;
    std::string label_;
    double target_;
    // Times by benchmark name and repetition.
    std::map<std::string, std::map<int64_t, double>> times_;
};
