#pragma once

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Prints the console's usual table, then the cost of measured benchmarks against their
// baselines: for every benchmark named measured + suffix whose partner baseline + suffix ran
// too, the ratio of their CPU times in each repetition and the median of those ratios, worst
// first.
// Pairing by repetition compares runs made close together when the repetitions are
// interleaved (--benchmark_enable_random_interleaving); CPU time leaves out the time the
// process waited on a busy machine. Ends with the process's peak memory.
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
                    if (auto result = ratioOf(suffix, measured, baseline->second)) {
                        results.push_back(std::move(*result));
                    }
                }
            }
            // Worst first.
            std::sort(results.begin(), results.end(),
                      [](const Result& a, const Result& b) { return a.median > b.median; });
            for (const Result& result : results) {
                print(r, result);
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
        // Sorted.
        std::vector<double> ratios;
        double median;
    };

    static std::optional<Result> ratioOf(const std::string& suffix, const Times& measured,
                                         const Times& baseline) {
        std::vector<double> ratios;
        for (const auto& [repetition, time] : measured) {
            const auto base = baseline.find(repetition);
            if (base != baseline.end() && base->second > 0) {
                ratios.push_back(time / base->second);
            }
        }
        if (ratios.empty()) {
            return std::nullopt;
        }
        std::sort(ratios.begin(), ratios.end());
        const size_t n = ratios.size();
        const double median = n % 2 == 1 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
        return Result{suffix, std::move(ratios), median};
    }

    static void print(const Ratio& r, const Result& result) {
        std::printf("%s%s = %.2f (median of %zu; %.2f to %.2f; target <= %.2f)%s\n",
                    r.label.c_str(), result.suffix.c_str(), result.median, result.ratios.size(),
                    result.ratios.front(), result.ratios.back(), r.target,
                    result.median <= r.target ? "" : "  OVER TARGET");
    }

    std::vector<Ratio> ratios_;
    // Times by benchmark name and repetition.
    std::map<std::string, Times> times_;
};
