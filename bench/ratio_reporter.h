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
// baselines, worst first: for every benchmark named measured + suffix whose partner baseline +
// suffix ran too, the CPU time of its fastest repetition over the baseline's fastest.
// Noise only adds time (another process's turn, a cold cache, a slower clock), so the fastest
// repetitions come nearest to the work itself and agree from run to run where medians wander.
// Beside the figure stands its spread: the same ratio taken from each side's second fastest,
// third fastest and so on through the fastest third of the repetitions. A narrow spread says the
// figure is the work's own; a wide one says no repetition ran undisturbed and the run is to be
// repeated with more repetitions or on a quieter machine. CPU time leaves out the time the
// process waited on a busy machine; interleaving the repetitions
// (--benchmark_enable_random_interleaving) spreads what noise remains over both sides alike.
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
                      [](const Result& a, const Result& b) { return a.ratio > b.ratio; });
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
        // The fastest over the fastest.
        double ratio;
        // The ratios of the fastest third of the repetitions, rank by rank.
        double low;
        double high;
        size_t repetitions;
    };

    static std::vector<double> fastestFirst(const Times& times) {
        std::vector<double> sorted;
        for (const auto& [repetition, time] : times) {
            sorted.push_back(time);
        }
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }

    static std::optional<Result> ratioOf(const std::string& suffix, const Times& measured,
                                         const Times& baseline) {
        const std::vector<double> m = fastestFirst(measured);
        const std::vector<double> b = fastestFirst(baseline);
        const size_t n = std::min(m.size(), b.size());
        if (n == 0 || b.front() <= 0) {
            return std::nullopt;
        }
        Result result{suffix, m.front() / b.front(), m.front() / b.front(), m.front() / b.front(),
                      n};
        for (size_t i = 1; i < std::max<size_t>(1, n / 3); ++i) {
            const double ratio = m[i] / b[i];
            result.low = std::min(result.low, ratio);
            result.high = std::max(result.high, ratio);
        }
        return result;
    }

    static void print(const Ratio& r, const Result& result) {
        std::printf(
            "%s%s = %.2f (fastest of %zu against fastest; %.2f to %.2f rank by rank through the "
            "fastest third; target <= %.2f)%s\n",
            r.label.c_str(), result.suffix.c_str(), result.ratio, result.repetitions, result.low,
            result.high, r.target, result.ratio <= r.target ? "" : "  OVER TARGET");
    }

    std::vector<Ratio> ratios_;
    // Times by benchmark name and repetition.
    std::map<std::string, Times> times_;
};
