#pragma once

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ratio_figure.h"

// Prints the console's usual table, then the cost of measured benchmarks against their
// baselines, worst first: for every benchmark named measured + suffix whose partner baseline +
// suffix ran too, one line of RatioFigure (ratio_figure.h) from the CPU times of their
// repetitions. CPU time leaves out the time the process waited on a busy machine; interleaving
// the repetitions (--benchmark_enable_random_interleaving) spreads what noise remains over both
// sides alike. Ends with the process's peak memory.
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
                times_[run.benchmark_name()][run.repetition_index] = run.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const Ratio& r : ratios_) {
            std::vector<Result> results;
            for (const auto& [name, measured] : times_) {
                if (name.rfind(r.measured, 0) != 0) {
                    continue;
                }
                const std::string suffix = name.substr(r.measured.size());
                if (!suffix.empty() && suffix.front() != '/') {
                    continue;
                }
                const auto baseline = times_.find(r.baseline + suffix);
                if (baseline != times_.end()) {
                    if (auto figure =
                            RatioFigure::of(timesOf(measured), timesOf(baseline->second))) {
                        results.push_back({suffix, *figure});
                    }
                }
            }
            // Worst first.
            std::sort(results.begin(), results.end(), [](const Result& a, const Result& b) {
                return a.figure.ratio > b.figure.ratio;
            });
            for (const Result& result : results) {
                std::printf("%s\n", result.figure.line(r.label + result.suffix, r.target).c_str());
            }
        }
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("peak memory (maximum resident set): %.1f MiB\n",
                    static_cast<double>(usage.ru_maxrss) / 1024.0);
    }

private:
    using Times = std::map<int64_t, double>;

    struct Result {
        std::string suffix;
        RatioFigure figure;
    };

    static std::vector<double> timesOf(const Times& times) {
        std::vector<double> all;
        for (const auto& [repetition, time] : times) {
            all.push_back(time);
        }
        return all;
    }

    std::vector<Ratio> ratios_;
    // Times by benchmark name and repetition.
    std::map<std::string, Times> times_;
};
