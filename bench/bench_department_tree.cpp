// Building the department tree against a raw read of the same statement with QSqlQuery.
// The tree should cost at most 3 times the raw read.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <memory>

#include "organization/department_tree.h"
#include "platform/tree_view.h"
#include "ratio_reporter.h"
#include "raw_read.h"
#include "session/shared_connection.h"

namespace {

constexpr int kDepartments = 20000;
constexpr int kRoots = 20;
constexpr int kPosts = 400;
constexpr DeptTree::Order kOrder = DeptTree::Order::CodeLengthThenCode;

QString code(int i) {
    return QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
}

// A forest of 20 roots, each department under an earlier one, some with an older superior
// row; posts on a few hundred departments. Posts are read on demand, so the load reads none.
struct Fixture {
    QTemporaryDir dir;
    platform::TreeView tree;
    DeptTree dept{tree, {kOrder, 1, DeptTree::Posts::OnDemand, {}, false}};

    Fixture() {
        gConn.open(QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath("bench.db"));
        db::Transaction tx(gConn);
        gConn.exec(
            QStringLiteral("INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称) VALUES (?, ?)"),
            {QStringLiteral("01"), QStringLiteral("管理部门")});
        gConn.exec(
            QStringLiteral("INSERT INTO 岗位类别 (岗位类别编号, 岗位类别名称) VALUES (?, ?)"),
            {QStringLiteral("A"), QStringLiteral("管理岗")});
        quint32 seed = 12345;
        for (int i = 0; i < kDepartments; ++i) {
            gConn.exec(
                QStringLiteral("INSERT INTO 职能部门new (职能部门编号, 职能部门名称, "
                               "职能部门类别代号, 序号, 显示协调位置) VALUES (?, ?, ?, ?, ?)"),
                {code(i), QStringLiteral("部门%1").arg(i), QStringLiteral("01"), i, i});
            if (i < kRoots) {
                continue;
            }
            seed = seed * 1664525U + 1013904223U;
            const int parent = static_cast<int>(seed >> 8) % i;
            if (i % 5 == 0) {
                gConn.exec(QStringLiteral("INSERT INTO 上级部门new (职能部门编号, 上级部门编号, "
                                          "起始日期) VALUES (?, ?, ?)"),
                           {code(i), code(i % kRoots), QStringLiteral("2015-01-01")});
            }
            gConn.exec(QStringLiteral("INSERT INTO 上级部门new (职能部门编号, 上级部门编号, "
                                      "起始日期) VALUES (?, ?, ?)"),
                       {code(i), code(parent), QStringLiteral("2020-01-01")});
        }
        for (int i = 0; i < kPosts; ++i) {
            gConn.exec(QStringLiteral("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, "
                                      "岗位类别代号) VALUES (?, ?, ?, ?)"),
                       {QStringLiteral("P%1").arg(i), QStringLiteral("岗位%1").arg(i),
                        code(i * 37 % kDepartments), QStringLiteral("A")});
        }
        tx.commit();
    }
    ~Fixture() { gConn.close(); }
};

// Made on first use and gone before the application object is.
std::unique_ptr<Fixture> theFixture;

Fixture& fixture() {
    if (!theFixture) {
        theFixture = std::make_unique<Fixture>();
    }
    return *theFixture;
}

void BM_RawQSqlQuery(benchmark::State& state) {
    fixture();
    const QString sql = DeptTree::loadStatement(kOrder);
    for (auto _ : state) {
        benchmark::DoNotOptimize(readRaw(gConn.database(), sql, 3));
    }
    state.SetItemsProcessed(state.iterations() * kDepartments);
}

void BM_LoadDeptTree(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        f.tree.Clear();
        f.dept.LoadDeptTree();
        benchmark::DoNotOptimize(f.tree.Count());
    }
    state.counters["nodes"] = f.tree.Count();
    state.SetItemsProcessed(state.iterations() * kDepartments);
}

BENCHMARK(BM_RawQSqlQuery)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDeptTree)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // TreeView is a widget; the benchmark runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter("BM_LoadDeptTree", "BM_RawQSqlQuery", "LoadDeptTree / raw QSqlQuery",
                           3.0);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    theFixture.reset();
    return 0;
}
