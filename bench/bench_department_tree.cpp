// Building the department tree against the raw read of the rows it needs: its two statements
// read with QSqlQuery alone. Four shapes at 20,000 and 100,000 departments; each load starts
// from an empty tree (emptying it is not timed). The tree should cost at most twice the raw
// read; the forest of 100,000, the usual shape at its largest, with a margin: 1.8 times. Run as
//   bench_department_tree --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
// At the end the peak memory of one load of 100,000 departments is measured, for each shape,
// in a process of its own (the benchmark starts itself with --peak-memory), beside that of a
// process that only reads the rows; a last argument --no-peak-memory leaves that out.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "organization/department_tree.h"
#include "platform/images.h"
#include "platform/tree_view.h"
#include "ratio_reporter.h"
#include "raw_read.h"
#include "session/shared_connection.h"

namespace {

constexpr DeptTree::Order kOrder = DeptTree::Order::CodeLengthThenCode;
constexpr int kPosts = 400;
constexpr int kSizes[] = {20000, 100000};
constexpr int kPeakSize = 100000;

enum class Shape { Forest, WideRoot, Chain, AllRoots };
const std::map<Shape, std::string> kShapes = {{Shape::Forest, "forest"},
                                              {Shape::WideRoot, "wide_root"},
                                              {Shape::Chain, "chain"},
                                              {Shape::AllRoots, "all_roots"}};

QString code(int i) {
    return QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
}

// The superior a department's current row names; empty for a root.
QString superiorOf(Shape shape, int i, int departments, quint32& seed) {
    switch (shape) {
        case Shape::Forest: {
            // A root for every thousand departments, every other one under a random earlier one.
            const int roots = departments / 1000;
            if (i < roots) {
                return {};
            }
            seed = seed * 1664525U + 1013904223U;
            return code(static_cast<int>((seed >> 8) % static_cast<quint32>(i)));
        }
        case Shape::WideRoot:
            return i == 0 ? QString() : code(0);
        case Shape::Chain:
            return i == 0 ? QString() : code(i - 1);
        case Shape::AllRoots:
            return {};
    }
    return {};
}

// Departments of one shape with their superior rows: every department but the first has a
// current row (naming NULL for a root), one in five an older one too.
// Posts on a few hundred departments; the tree reads posts on demand, so a load reads none.
void fill(Shape shape, int departments) {
    db::Transaction tx(gConn);
    gConn.exec(
        QStringLiteral("INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称) VALUES (?, ?)"),
        {QStringLiteral("01"), QStringLiteral("管理部门")});
    gConn.exec(QStringLiteral("INSERT INTO 岗位类别 (岗位类别编号, 岗位类别名称) VALUES (?, ?)"),
               {QStringLiteral("A"), QStringLiteral("管理岗")});
    QSqlQuery dept(gConn.database());
    dept.prepare(
        QStringLiteral("INSERT INTO 职能部门new (职能部门编号, 职能部门名称, "
                       "职能部门类别代号, 序号, 显示协调位置) VALUES (?, ?, ?, ?, ?)"));
    QSqlQuery superior(gConn.database());
    superior.prepare(QStringLiteral(
        "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES (?, ?, ?)"));
    const auto addSuperior = [&superior](const QString& dept, const QVariant& above,
                                         const QString& date) {
        superior.addBindValue(dept);
        superior.addBindValue(above);
        superior.addBindValue(date);
        superior.exec();
    };
    quint32 seed = 12345;
    for (int i = 0; i < departments; ++i) {
        for (const QVariant& v : {QVariant(code(i)), QVariant(QStringLiteral("部门%1").arg(i)),
                                  QVariant(QStringLiteral("01")), QVariant(i), QVariant(i)}) {
            dept.addBindValue(v);
        }
        dept.exec();
        if (i == 0) {
            continue;
        }
        const QString above = superiorOf(shape, i, departments, seed);
        if (i % 5 == 0) {
            addSuperior(code(i), code(i - 1), QStringLiteral("2015-01-01"));
        }
        addSuperior(code(i), above.isEmpty() ? QVariant() : QVariant(above),
                    QStringLiteral("2020-01-01"));
    }
    for (int i = 0; i < kPosts; ++i) {
        gConn.exec(QStringLiteral("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, "
                                  "岗位类别代号) VALUES (?, ?, ?, ?)"),
                   {QStringLiteral("P%1").arg(i), QStringLiteral("岗位%1").arg(i),
                    code(i * 37 % departments), QStringLiteral("A")});
    }
    tx.commit();
}

void openDatabase(const QString& file) {
    gConn.open(QStringLiteral("Provider=SQLite;Data Source=") + file);
}

// One database per shape and size, made on first use; gConn is left open on it.
class Databases {
public:
    QString use(Shape shape, int departments) {
        const QString file = dir_.filePath(QStringLiteral("%1-%2.db")
                                               .arg(QString::fromStdString(kShapes.at(shape)))
                                               .arg(departments));
        if (file == open_) {
            return file;
        }
        const bool made = made_.contains(file);
        openDatabase(file);
        open_ = file;
        if (!made) {
            fill(shape, departments);
            made_.insert(file);
        }
        return file;
    }

private:
    QTemporaryDir dir_;
    QString open_;
    QSet<QString> made_;
};

// Made on first use and gone before the application object is.
std::unique_ptr<Databases> theDatabases;

Databases& databases() {
    if (!theDatabases) {
        theDatabases = std::make_unique<Databases>();
    }
    return *theDatabases;
}

qint64 readRows() {
    return readRaw(gConn.database(), DeptTree::departmentStatement(kOrder), 2) +
           readRaw(gConn.database(), DeptTree::superiorStatement(), 3);
}

DeptTree::Options options() {
    return {.order = kOrder, .posts = DeptTree::Posts::OnDemand};
}

void rawRead(benchmark::State& state, Shape shape, int departments) {
    databases().use(shape, departments);
    for (auto _ : state) {
        benchmark::DoNotOptimize(readRows());
    }
    state.SetItemsProcessed(state.iterations() * departments);
}

void loadDeptTree(benchmark::State& state, Shape shape, int departments) {
    databases().use(shape, departments);
    platform::TreeView tree;
    tree.setImageList(platform::standardImageList());
    DeptTree dept(tree, options());
    for (auto _ : state) {
        state.PauseTiming();
        tree.Clear();
        state.ResumeTiming();
        dept.LoadDeptTree();
        benchmark::DoNotOptimize(tree.Count());
    }
    state.counters["nodes"] = tree.Count();
    state.SetItemsProcessed(state.iterations() * departments);
}

// The most this process has held in memory, in KB. The high-water mark of the process's own
// address space: the resource usage counters would include the parent's, as of the start.
long peakKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').front().toLong();
        }
    }
    return -1;
}

// The child process: reads the rows, or loads the tree, once; prints its peak memory in KB.
int measurePeak(const char* what, const char* file) {
    openDatabase(QString::fromLocal8Bit(file));
    if (std::strcmp(what, "tree") == 0) {
        platform::TreeView tree;
        tree.setImageList(platform::standardImageList());
        DeptTree dept(tree, options());
        dept.LoadDeptTree();
    } else {
        readRows();
    }
    std::printf("%ld\n", peakKilobytes());
    gConn.close();
    return 0;
}

double peakMegabytes(const char* what, const QString& file) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--peak-memory"), QString::fromLatin1(what), file});
    if (!child.waitForFinished(-1) || child.exitCode() != 0) {
        return -1;
    }
    return QString::fromLatin1(child.readAllStandardOutput()).toDouble() / 1024.0;
}

void reportPeakMemory() {
    std::printf("\nPeak memory at %d departments (VmHWM of a process of its own, MB):\n",
                kPeakSize);
    std::printf("%-10s %10s %14s %10s\n", "shape", "raw read", "LoadDeptTree", "tree adds");
    for (const auto& [shape, name] : kShapes) {
        const QString file = databases().use(shape, kPeakSize);
        gConn.close();
        const double raw = peakMegabytes("raw", file);
        const double tree = peakMegabytes("tree", file);
        std::printf("%-10s %10.1f %14.1f %10.1f\n", name.c_str(), raw, tree, tree - raw);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // TreeView is a widget; the benchmark runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--peak-memory") == 0) {
        return measurePeak(argv[2], argv[3]);
    }
    bool peakMemory = true;
    if (argc > 1 && std::strcmp(argv[argc - 1], "--no-peak-memory") == 0) {
        peakMemory = false;
        --argc;
    }
    for (const int departments : kSizes) {
        for (const auto& [shape, name] : kShapes) {
            const std::string suffix = "/" + name + "/" + std::to_string(departments);
            benchmark::RegisterBenchmark(("BM_RawRead" + suffix).c_str(), rawRead, shape,
                                         departments)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("BM_LoadDeptTree" + suffix).c_str(), loadDeptTree, shape,
                                         departments)
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter({{"BM_LoadDeptTree", "BM_RawRead", "LoadDeptTree / raw read", 2.0},
                            {"BM_LoadDeptTree/forest/100000", "BM_RawRead/forest/100000",
                             "LoadDeptTree with a margin / raw read/forest/100000", 1.8}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (peakMemory) {
        reportPeakMemory();
    }
    benchmark::Shutdown();
    gConn.close();
    theDatabases.reset();
    return 0;
}
