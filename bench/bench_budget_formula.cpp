// Expanding a system's profit formula (its formula rows read in one statement, then expanded)
// against the raw read of the same rows with QSqlQuery alone. Systems of 10,000 subjects in
// three shapes: a chain 10,000 deep (R2E = R1E+1, R3E = R2E+1 ...), a balanced tree (subject k
// adds subjects 2k and 2k+1) and the chain closed into a cycle, which is refused. The
// expansion should cost at most three times the raw read. Run as
//   bench_budget_formula --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <memory>

#include "budget/formula.h"
#include "ratio_reporter.h"
#include "session/shared_connection.h"

namespace {

constexpr int kSubjects = 10000;
enum Shape { Chain = 0, Tree = 1, Cycle = 2 };
const char* const kShapeNames[] = {"chain", "tree", "cycle"};

const QString kRead = QStringLiteral(
    "SELECT A.ID, B.公式 FROM 预算体系明细表 A LEFT JOIN 公式表 B ON B.体系明细ID = A.ID "
    "WHERE A.体系ID = ? AND A.终止日期 IS NULL ORDER BY A.序, A.ID, B.ID");

QString formulaOf(Shape shape, int k) {
    switch (shape) {
        case Chain:
        case Cycle:
            if (k > 1) {
                return QStringLiteral("R%1E+1").arg(k - 1);
            }
            return shape == Cycle ? QStringLiteral("R%1E").arg(kSubjects) : QString();
        case Tree:
            if (2 * k + 1 <= kSubjects) {
                return QStringLiteral("R%1E+R%2E").arg(2 * k).arg(2 * k + 1);
            }
            return 2 * k <= kSubjects ? QStringLiteral("R%1E+1").arg(2 * k) : QString();
    }
    return {};
}

QString rootOf(Shape shape) {
    return shape == Tree ? QStringLiteral("R1E") : QStringLiteral("R%1E").arg(kSubjects);
}

// One database with a system of each shape; its identity is the shape + 1.
class Fixture {
public:
    Fixture() {
        gConn.open(QStringLiteral("Provider=SQLite;Data Source=") +
                   dir_.filePath(QStringLiteral("formulas.db")));
        db::Transaction tx(gConn);
        QSqlQuery subject(gConn.database());
        subject.prepare(QStringLiteral(
            "INSERT INTO 预算体系明细表 (体系ID, 序, 明细科目代号, 科目名称) VALUES (?, ?, ?, ?)"));
        QSqlQuery formula(gConn.database());
        formula.prepare(QStringLiteral("INSERT INTO 公式表 (体系明细ID, 公式) VALUES (?, ?)"));
        for (const Shape shape : {Chain, Tree, Cycle}) {
            gConn.insert(
                QStringLiteral("INSERT INTO 预算体系索引 (体系编号, 体系名称, 部门类别代号) "
                               "VALUES (?, ?, '01')"),
                {QString::fromLatin1(kShapeNames[shape]), QString::fromLatin1(kShapeNames[shape])});
            for (int k = 1; k <= kSubjects; ++k) {
                for (const QVariant& v :
                     {QVariant(shape + 1), QVariant(k), QVariant(QStringLiteral("6001%1").arg(k)),
                      QVariant(QStringLiteral("科目%1").arg(k))}) {
                    subject.addBindValue(v);
                }
                subject.exec();
                const QString text = formulaOf(shape, k);
                if (!text.isEmpty()) {
                    formula.addBindValue(subject.lastInsertId());
                    formula.addBindValue(text);
                    formula.exec();
                }
            }
        }
        tx.commit();
    }

private:
    QTemporaryDir dir_;
};

std::unique_ptr<Fixture> theFixture;

void fixture() {
    if (!theFixture) {
        theFixture = std::make_unique<Fixture>();
    }
}

void BM_RawRead(benchmark::State& state) {
    fixture();
    const int system = static_cast<int>(state.range(0)) + 1;
    for (auto _ : state) {
        QSqlQuery q(gConn.database());
        q.setForwardOnly(true);
        q.prepare(kRead);
        q.addBindValue(system);
        q.exec();
        qint64 n = 0;
        while (q.next()) {
            QVariant id = q.value(0);
            QVariant text = q.value(1);
            benchmark::DoNotOptimize(id);
            benchmark::DoNotOptimize(text);
            ++n;
        }
        benchmark::DoNotOptimize(n);
    }
    state.SetLabel(kShapeNames[state.range(0)]);
}

void BM_Expansion(benchmark::State& state) {
    fixture();
    const auto shape = static_cast<Shape>(state.range(0));
    const QString root = rootOf(shape);
    qsizetype length = 0;
    for (auto _ : state) {
        try {
            length = budget::ExpandFormula(root, budget::SavedSubjectsOf(shape + 1)).size();
        } catch (const budget::FormulaRefused&) {
            length = -1;
        }
        benchmark::DoNotOptimize(length);
    }
    if ((shape == Cycle) != (length < 0)) {
        state.SkipWithError("the cycle was not refused, or a formula was");
    }
    state.counters["chars"] = static_cast<double>(length);
    state.SetLabel(kShapeNames[shape]);
}

BENCHMARK(BM_RawRead)->Arg(Chain)->Arg(Tree)->Arg(Cycle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Expansion)->Arg(Chain)->Arg(Tree)->Arg(Cycle)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter("BM_Expansion", "BM_RawRead", "解析 / raw read", 3.0);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    theFixture.reset();
    gConn.close();
    return 0;
}
