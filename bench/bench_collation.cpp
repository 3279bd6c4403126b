// The TSQL collation against the one it replaced, which folded ASCII letters only: sorting
// 50,000 texts in UTF-8 as SQLite hands them to the collation, the work of an ORDER BY or an
// index on a text column. ASCII codes are most of what the console sorts: there the collation
// should cost at most 1.2 times the old one; on Chinese names at most 1.5 times. Codes typed
// partly in full width are sorted too, with no ratio: the old collation's figure there is no
// match, as it did not fold them.
// Run as
//   bench_collation --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <string>
#include <vector>

#include "db/collation.h"
#include "ratio_reporter.h"

namespace {

constexpr int kTexts = 50000;

// The collation before full-width forms and letters beyond ASCII were folded.
int asciiOnlyCompare(const unsigned char* a, int n1, const unsigned char* b, int n2) {
    const auto trimmed = [](const unsigned char* s, int n) {
        while (n > 0 && s[n - 1] == ' ') {
            --n;
        }
        return n;
    };
    const auto fold = [](unsigned char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
    };
    n1 = trimmed(a, n1);
    n2 = trimmed(b, n2);
    const int n = n1 < n2 ? n1 : n2;
    for (int i = 0; i < n; ++i) {
        const unsigned char x = fold(a[i]);
        const unsigned char y = fold(b[i]);
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    return n1 == n2 ? 0 : (n1 < n2 ? -1 : 1);
}

enum class Texts { AsciiCodes, ChineseNames, FullWidthCodes };

quint32 nextRandom(quint32& seed) {
    seed = seed * 1664525U + 1013904223U;
    return seed >> 8;
}

// A department's code: two digits a level, one level to four, now and then letters.
QString codeOf(quint32& seed) {
    QString code;
    for (quint32 levels = 1 + nextRandom(seed) % 4; levels > 0; --levels) {
        code += QStringLiteral("%1").arg(nextRandom(seed) % 100, 2, 10, QLatin1Char('0'));
    }
    return nextRandom(seed) % 10 == 0 ? QStringLiteral("HT") + code : code;
}

std::vector<QByteArray> textsOf(Texts kind) {
    static const QString kNames[] = {QStringLiteral("财务部"), QStringLiteral("工程部"),
                                     QStringLiteral("物业管理处"), QStringLiteral("客户服务中心")};
    quint32 seed = 11;
    std::vector<QByteArray> texts;
    texts.reserve(kTexts);
    for (int i = 0; i < kTexts; ++i) {
        QString text;
        switch (kind) {
            case Texts::AsciiCodes:
                text = codeOf(seed);
                break;
            case Texts::ChineseNames:
                text = kNames[nextRandom(seed) % 4] +
                       QStringLiteral("第%1组").arg(nextRandom(seed) % 500);
                break;
            case Texts::FullWidthCodes:
                text = codeOf(seed);
                if (nextRandom(seed) % 3 == 0) {
                    for (QChar& c : text) {
                        c = QChar(c.unicode() + 0xFEE0);
                    }
                }
                break;
        }
        texts.push_back(text.toUtf8());
    }
    return texts;
}

using Compare = int (*)(const unsigned char*, int, const unsigned char*, int);

void sortTexts(benchmark::State& state, Texts kind, Compare compare) {
    const std::vector<QByteArray> texts = textsOf(kind);
    std::vector<QByteArray> sorted;
    for (auto _ : state) {
        state.PauseTiming();
        sorted = texts;
        state.ResumeTiming();
        std::sort(sorted.begin(), sorted.end(),
                  [compare](const QByteArray& a, const QByteArray& b) {
                      return compare(reinterpret_cast<const unsigned char*>(a.constData()),
                                     static_cast<int>(a.size()),
                                     reinterpret_cast<const unsigned char*>(b.constData()),
                                     static_cast<int>(b.size())) < 0;
                  });
        benchmark::DoNotOptimize(sorted.data());
    }
    state.SetItemsProcessed(state.iterations() * kTexts);
}

void registerAll() {
    const std::pair<const char*, Texts> kinds[] = {{"ascii codes", Texts::AsciiCodes},
                                                   {"chinese names", Texts::ChineseNames},
                                                   {"full-width codes", Texts::FullWidthCodes}};
    for (const auto& [name, kind] : kinds) {
        const std::string suffix = std::string("/") + name;
        benchmark::RegisterBenchmark(("ascii-only collation" + suffix).c_str(), sortTexts, kind,
                                     asciiOnlyCompare)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("collation" + suffix).c_str(), sortTexts, kind,
                                     static_cast<Compare>(db::compareCollated))
            ->Unit(benchmark::kMillisecond);
    }
}

}  // namespace

int main(int argc, char** argv) {
    registerAll();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter({
        {"collation/ascii codes", "ascii-only collation/ascii codes",
         "TSQL collation / ASCII-only collation, ASCII codes", 1.2},
        {"collation/chinese names", "ascii-only collation/chinese names",
         "TSQL collation / ASCII-only collation, Chinese names", 1.5},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
