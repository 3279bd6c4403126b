// Reading rows through the database layer against the same rows read with raw QSqlQuery.
// The layer should cost at most 1.5 times the raw read.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "db/connection.h"
#include "ratio_reporter.h"
#include "raw_read.h"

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
                       i * 1.25,
                       i % 3 == 0 ? QVariant(QMetaType::fromType<QString>())
                                  : QVariant(QStringLiteral("备注"))});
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
        benchmark::DoNotOptimize(readRaw(f.conn.database(), kSelect, 5));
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

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter("BM_ConnectionQuery", "BM_RawQSqlQuery",
                           "Connection::query / raw QSqlQuery", 1.5);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
