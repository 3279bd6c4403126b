// Reading rows through the database layer against the same rows read with raw QSqlQuery.
// The layer should cost at most 1.5 times the raw read.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <string>

#include "db/connection.h"

namespace {

constexpr int kRows = 50000;
const QString kSelect = QStringLiteral("SELECT ID, 部门, 名称, 金额, 备注 FROM bench ORDER BY ID");

struct Fixture {
    QTemporaryDir dir;
    db::Connection conn;
    Fixture() {
        conn.open(QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath("bench.db"));
        conn.exec(
            QStringLiteral("CREATE TABLE bench (ID INTEGER PRIMARY KEY, 部门 TEXT COLLATE "
                           "TSQL, 名称 TEXT COLLATE TSQL, 金额 REAL, 备注 TEXT)"));
        db::Transaction tx(conn);
        for (int i = 0; i < kRows; ++i) {
            conn.exec(QStringLiteral("INSERT INTO bench VALUES (?, ?, ?, ?, ?)"),
                      {i, QStringLiteral("01%1").arg(i % 97), QStringLiteral("项目名称%1").arg(i),
                       i * 1.25, i % 3 == 0 ? QVariant() : QVariant(QStringLiteral("备注"))});
        }
        tx.commit();
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_RawQSqlQuery(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        QSqlQuery q(f.conn.database());
        q.setForwardOnly(true);
        q.prepare(kSelect);
        q.exec();
        qint64 n = 0;
        while (q.next()) {
            for (int c = 0; c < 5; ++c) {
                QVariant v = q.value(c);
                benchmark::DoNotOptimize(v);
            }
            ++n;
        }
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_ConnectionQuery(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        const db::Rows rows = f.conn.query(kSelect);
        benchmark::DoNotOptimize(rows.size());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

BENCHMARK(BM_RawQSqlQuery)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConnectionQuery)->Unit(benchmark::kMillisecond);

// Prints the console's usual table, then the layer's cost against the raw read.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            times_[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const double raw = times_["BM_RawQSqlQuery"];
        const double layer = times_["BM_ConnectionQuery"];
        if (raw > 0 && layer > 0) {
            std::printf("Connection::query / raw QSqlQuery = %.2f (target <= 1.50)\n", layer / raw);
        }
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
