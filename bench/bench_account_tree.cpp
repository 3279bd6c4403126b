// Building the account tree from 50,000 accounts, flat and from the roots down, on a wide and
// on a deep chart, against a raw read of the same rows with QSqlQuery. Each build should cost
// at most 2 times the raw read.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <memory>

#include "accounts/account_tree.h"
#include "platform/tree_view.h"
#include "ratio_reporter.h"
#include "raw_read.h"
#include "session/db_utility.h"
#include "session/shared_connection.h"

namespace {

constexpr int kAccounts = 50000;
constexpr int kRoots = 50;
constexpr int kColumns = 13;

enum class Shape { Wide, Deep };

// Wide: 50 top-level accounts of about a thousand children each. Deep: one chain of
// accounts, each the parent of the next.
void fill(Shape shape) {
    db::Transaction t(gConn);
    for (int i = 0; i < kAccounts; ++i) {
        QString code;
        QVariant parent;
        if (shape == Shape::Wide) {
            const int root = i % kRoots;
            const int child = i / kRoots;
            const QString rootCode = QStringLiteral("%1").arg(1001 + root);
            code = child == 0 ? rootCode
                              : rootCode + QStringLiteral("%1").arg(child, 4, 10, QLatin1Char('0'));
            parent = textOrNull(child == 0 ? QString() : rootCode);
        } else {
            code = QString::number(100000 + i);
            parent = textOrNull(i == 0 ? QString() : QString::number(100000 + i - 1));
        }
        gConn.exec(QStringLiteral("INSERT INTO 财务科目 (科目代号, 科目名称, 上级科目代号, 预算, "
                                  "非预算, 其他, 支出项, 备注, CzyDH, updatedate) "
                                  "VALUES (?, ?, ?, 1, 0, 0, 1, '', '1001', ?)"),
                   {code, QStringLiteral("科目名称%1").arg(i), parent,
                    QStringLiteral("2026/01/05 09:00:00")});
    }
    t.commit();
}

// One database per shape; the shared connection is opened on the one a benchmark reads.
struct Fixture {
    QTemporaryDir dir;
    Shape open = Shape::Wide;
    bool opened = false;

    QString file(Shape shape) const {
        return dir.filePath(shape == Shape::Wide ? QStringLiteral("wide.db")
                                                 : QStringLiteral("deep.db"));
    }
    Fixture() {
        for (const Shape shape : {Shape::Wide, Shape::Deep}) {
            gConn.open(QStringLiteral("Provider=SQLite;Data Source=") + file(shape));
            fill(shape);
            gConn.close();
        }
    }
    ~Fixture() { gConn.close(); }

    void use(Shape shape) {
        if (!opened || open != shape) {
            gConn.open(QStringLiteral("Provider=SQLite;Data Source=") + file(shape));
            open = shape;
            opened = true;
        }
    }
};

// Made on first use and gone before the application object is.
std::unique_ptr<Fixture> theFixture;

Fixture& fixture() {
    if (!theFixture) {
        theFixture = std::make_unique<Fixture>();
    }
    return *theFixture;
}

void rawRead(benchmark::State& state, Shape shape) {
    fixture().use(shape);
    const QString sql = accounts::loadStatement(accounts::Scope::All);
    for (auto _ : state) {
        benchmark::DoNotOptimize(readRaw(gConn.database(), sql, kColumns));
    }
    state.SetItemsProcessed(state.iterations() * kAccounts);
}

void loadTree(benchmark::State& state, Shape shape, accounts::Build build) {
    fixture().use(shape);
    platform::TreeView tree;
    for (auto _ : state) {
        // The build alone is measured: it starts from an empty tree, as the windows' does.
        state.PauseTiming();
        tree.Clear();
        state.ResumeTiming();
        accounts::LoadAccountTree(tree, {accounts::Scope::All, build, true, 1});
        benchmark::DoNotOptimize(tree.Count());
    }
    state.counters["nodes"] = tree.Count();
    state.SetItemsProcessed(state.iterations() * kAccounts);
}

void registerAll() {
    const std::pair<const char*, Shape> shapes[] = {{"wide", Shape::Wide}, {"deep", Shape::Deep}};
    for (const auto& [name, shape] : shapes) {
        const std::string suffix = std::string("/") + name;
        benchmark::RegisterBenchmark(("raw read" + suffix).c_str(), rawRead, shape)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("flat build" + suffix).c_str(), loadTree, shape,
                                     accounts::Build::Flat)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("recursive build" + suffix).c_str(), loadTree, shape,
                                     accounts::Build::Recursive)
            ->Unit(benchmark::kMillisecond);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // TreeView is a widget; the benchmark runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerAll();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter({
        {"flat build/wide", "raw read/wide", "LoadAccountTree flat, wide / raw QSqlQuery", 2.0},
        {"recursive build/wide", "raw read/wide", "LoadAccountTree recursive, wide / raw QSqlQuery",
         2.0},
        {"flat build/deep", "raw read/deep", "LoadAccountTree flat, deep / raw QSqlQuery", 2.0},
        {"recursive build/deep", "raw read/deep", "LoadAccountTree recursive, deep / raw QSqlQuery",
         2.0},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    theFixture.reset();
    return 0;
}
