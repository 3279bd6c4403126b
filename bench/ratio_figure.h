#pragma once

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

// The cost of a measured benchmark against its baseline: the CPU time of its fastest repetition
// over the baseline's fastest. Noise only adds time (another process's turn, a cold cache, a
// slower clock), so the fastest repetitions come nearest to the work itself and agree from run
// to run where medians wander. Beside the figure stands its spread: the same ratio taken from
// each side's second fastest, third fastest and so on through the fastest third of the
// repetitions. A spread no wider than a tenth of the figure says the figure is the work's own;
// a wider one says no repetition ran undisturbed, and the figure judges nothing until it is
// measured again, with more repetitions or on a quieter machine. Below six repetitions the
// fastest third is the fastest alone: there is no spread to tell.
struct RatioFigure {
    double ratio;
    // The lowest and highest ratio rank by rank through the fastest third.
    double low;
    double high;
    size_t repetitions;
    // How many ranks the fastest third holds.
    size_t ranks;

    bool hasSpread() const { return ranks > 1; }
    bool disturbed() const { return hasSpread() && (high - low) * 10 > ratio; }

    // Nothing when either side has no repetition or the baseline took no time.
    static std::optional<RatioFigure> of(std::vector<double> measured,
                                         std::vector<double> baseline) {
        std::sort(measured.begin(), measured.end());
        std::sort(baseline.begin(), baseline.end());
        const size_t n = std::min(measured.size(), baseline.size());
        if (n == 0 || baseline.front() <= 0) {
            return std::nullopt;
        }
        const double ratio = measured.front() / baseline.front();
        RatioFigure figure{ratio, ratio, ratio, n, std::max<size_t>(1, n / 3)};
        for (size_t i = 1; i < figure.ranks; ++i) {
            const double r = measured[i] / baseline[i];
            figure.low = std::min(figure.low, r);
            figure.high = std::max(figure.high, r);
        }
        return figure;
    }

    // The report's line: the figure, its spread and the verdict against the target.
    std::string line(const std::string& label, double target) const {
        const std::string spread = hasSpread() ? twoPlaces(low) + " to " + twoPlaces(high) +
                                                     " rank by rank through the fastest third"
                                               : "no spread below 6 repetitions";
        const char* verdict = disturbed() ? "  DISTURBED: spread wider than a tenth, measure again"
                              : ratio <= target ? ""
                                                : "  OVER TARGET";
        return label + " = " + twoPlaces(ratio) + " (fastest of " + std::to_string(repetitions) +
               " against fastest; " + spread + "; target <= " + twoPlaces(target) + ")" + verdict;
    }

private:
    static std::string twoPlaces(double value) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", value);
        return text;
    }
};
