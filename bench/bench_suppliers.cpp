// The supplier list over 10,000 suppliers with their categories: the window's read and
// FillSupplierGrid, against a raw read of the same rows with QSqlQuery. The list should cost
// at most 5 times the raw read.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <memory>

#include "contracts/suppliers.h"
#include "platform/clock.h"
#include "platform/flex_grid.h"
#include "ratio_reporter.h"
#include "raw_read.h"
#include "session/db_utility.h"
#include "session/shared_connection.h"

namespace {

constexpr int kSuppliers = 10000;
constexpr int kCategories = 20;

// The live list's statement as the window runs it, today bound as its text.
const QString kLiveList = QStringLiteral(
    "SELECT 供方信息.ID, 供方信息.供应商编号, 供方信息.供应商名称, 供方信息.类别, "
    "供方信息.开始日期, 供方信息.结束日期, 供方信息.备注, 供方类别.类别名称, "
    "供方类别.供方类别编号 FROM 供方信息"
    " LEFT JOIN 供方类别 ON 供方信息.类别 = 供方类别.供方类别编号"
    " WHERE 供方信息.结束日期 IS NULL OR 供方信息.结束日期 > '2026-03-09'");

// Every supplier live: a category for most, an end date in the future for some, a remark
// for every third.
struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<frm供应商设置> window;

    Fixture() {
        platform::setClock([] { return QDateTime(QDate(2026, 3, 9), QTime(9, 0)); });
        gConn.open(QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath("bench.db"));
        db::Transaction tx(gConn);
        for (int c = 0; c < kCategories; ++c) {
            gConn.exec(
                QStringLiteral("INSERT INTO 供方类别 (供方类别编号, 类别名称) VALUES (?, ?)"),
                {QStringLiteral("C%1").arg(c), QStringLiteral("类别%1").arg(c)});
        }
        for (int s = 0; s < kSuppliers; ++s) {
            gConn.exec(
                QStringLiteral("INSERT INTO 供方信息 (供应商编号, 供应商名称, 类别, 开始日期, "
                               "结束日期, 备注) VALUES (?, ?, ?, ?, ?, ?)"),
                {QStringLiteral("GF%1").arg(s, 6, 10, QLatin1Char('0')),
                 QStringLiteral("杭州第%1号物业服务供应有限公司").arg(s),
                 textOrNull(s % 10 == 0 ? QString() : QStringLiteral("C%1").arg(s % kCategories)),
                 QStringLiteral("20%1-0%2-1%3").arg(10 + s % 15).arg(1 + s % 9).arg(s % 10),
                 textOrNull(s % 4 == 0 ? QStringLiteral("2030-12-31") : QString()),
                 textOrNull(s % 3 == 0 ? QStringLiteral("备注%1").arg(s) : QString())});
        }
        tx.commit();
        window = std::make_unique<frm供应商设置>();
    }
    ~Fixture() {
        window.reset();
        gConn.close();
        platform::setClock({});
    }
};

std::unique_ptr<Fixture> theFixture;

Fixture& fixture() {
    if (!theFixture) {
        theFixture = std::make_unique<Fixture>();
    }
    return *theFixture;
}

void BM_RawQSqlQuery(benchmark::State& state) {
    fixture();
    for (auto _ : state) {
        benchmark::DoNotOptimize(readRaw(gConn.database(), kLiveList, 9));
    }
    state.SetItemsProcessed(state.iterations() * kSuppliers);
}

void BM_FillSupplierGrid(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        f.window->ReadSuppliers();
        benchmark::DoNotOptimize(f.window->MSFlexGrid1->Rows());
    }
    state.counters["rows"] = f.window->MSFlexGrid1->Rows() - 1;
    state.SetItemsProcessed(state.iterations() * kSuppliers);
}

BENCHMARK(BM_RawQSqlQuery)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillSupplierGrid)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The window is made of widgets; the benchmark runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter("BM_FillSupplierGrid", "BM_RawQSqlQuery",
                           "FillSupplierGrid / raw QSqlQuery", 5.0);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    theFixture.reset();
    return 0;
}
