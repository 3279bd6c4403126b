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

// Prints the console's usual table, then the cost of measured benchmarks against their
// baselines: for every benchmark named measured + suffix whose partner baseline + suffix ran
// too, the ratio of their CPU times in each repetition and the median of those ratios.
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
                    printRatio(r, suffix, measured, baseline->second);
                }
            }
        }
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("peak memory (maximum resident set): %.1f MiB\n",
                    static_cast<double>(usage.ru_maxrss) / 1024.0);
    }

private:
    using Times = std::map<int64_t, double>;

    static void printRatio(const Ratio& r, const std::string& suffix, const Times& measured,
                           const Times& baseline) {
        std::vector<double> ratios;
        for (const auto& [repetition, time] : measured) {
            const auto base = baseline.find(repetition);
            if (base != baseline.end() && base->second > 0) {
                ratios.push_back(time / base->second);
            }
        }
        if (ratios.empty()) {
            return;
        }
        std::sort(ratios.begin(), ratios.end());
        const size_t n = ratios.size();
        const double median = n % 2 == 1 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
        std::printf("%s%s = %.2f (median of %zu; %.2f to %.2f; target <= %.2f)%s\n",
                    r.label.c_str(), suffix.c_str(), median, n, ratios.front(), ratios.back(),
                    r.target, median <= r.target ? "" : "  OVER TARGET");
    }

    std::vector<Ratio> ratios_;
    // Times by benchmark name and repetition.
    std::map<std::string, Times> times_;
};
