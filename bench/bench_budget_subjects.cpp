// The budget window over a system of 10,000 subjects (half with formulas) and 20 plan steps:
// copying the system, against a raw read of the same rows and raw prepared inserts of them in
// one transaction (at most 3 times), and listing its subjects into both subject lists,
// against a raw read (at most 5 times).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <memory>

#include "budget/budget_window.h"
#include "platform/flex_grid.h"
#include "ratio_reporter.h"
#include "raw_read.h"
#include "session/shared_connection.h"

namespace {

constexpr int kSubjects = 10000;
constexpr int kSteps = 20;

const QString kListing = QStringLiteral(
    "SELECT 预算体系明细表.* FROM 预算体系明细表 WHERE 预算体系明细表.体系ID = 1 AND 终止日期 IS "
    "NULL ORDER BY 序, ID");

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<Frm预算计划体系设置> window;
    qint64 copies = 0;

    Fixture() {
        gConn.open(QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath("bench.db"));
        db::Transaction tx(gConn);
        gConn.exec(
            QStringLiteral("INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称) VALUES "
                           "('01', '管理部门')"));
        gConn.exec(QStringLiteral(
            "INSERT INTO 预算体系索引 (ID, 体系编号, 体系名称, 预算计划字, 部门类别代号, 预算类型, "
            "预算控制, 起始日期) VALUES (1, 'S1', '一号体系', '字', '01', '预算主表', "
            "'月度控制', '2026-01-01')"));
        for (int i = 0; i < kSubjects; ++i) {
            const QString code = i % 10 == 0 ? QStringLiteral("%1").arg(6000 + i / 10)
                                             : QStringLiteral("%1%2")
                                                   .arg(6000 + i / 10)
                                                   .arg(i % 10, 2, 10, QLatin1Char('0'));
            const qint64 id = gConn.insert(
                QStringLiteral("INSERT INTO 预算体系明细表 (体系ID, 序, 明细科目代号, 科目名称, "
                               "是否有公式, 数据来源, 对应数据代号, 对应数据名称, "
                               "月度预算输入方式, 备注, 起始日期) VALUES (1, ?, ?, ?, ?, "
                               "'收入管理系统', 'SR01', '物业费', '按月输入', '备注', "
                               "'2026-01-01')"),
                {i + 1, code, QStringLiteral("预算科目%1").arg(i), i % 2});
            if (i % 2 == 1) {
                gConn.exec(QStringLiteral("INSERT INTO 公式表 (体系明细ID, 公式, 起始日期) VALUES "
                                          "(?, ?, '2026-01-01')"),
                           {id, QStringLiteral("R%1E+R%2E").arg(i).arg(i + 1)});
            }
        }
        for (int s = 1; s <= kSteps; ++s) {
            gConn.exec(QStringLiteral("INSERT INTO 预算审核路径设置 (体系ID, 环节序号, 部门编号, "
                                      "岗位编号, 起始日期) VALUES (1, ?, '0101', 'P02', "
                                      "'2026-01-01')"),
                       {s});
        }
        tx.commit();
        window = std::make_unique<Frm预算计划体系设置>();
        window->SelectedSystemID = 1;
    }
    ~Fixture() {
        window.reset();
        gConn.close();
    }

    // Takes the copies away again, so that every run copies into the same tables.
    void removeCopies() {
        db::Transaction tx(gConn);
        gConn.exec(
            QStringLiteral("DELETE FROM 公式表 WHERE 体系明细ID IN (SELECT ID FROM "
                           "预算体系明细表 WHERE 体系ID <> 1)"));
        gConn.exec(QStringLiteral("DELETE FROM 预算体系明细表 WHERE 体系ID <> 1"));
        gConn.exec(QStringLiteral("DELETE FROM 预算审核路径设置 WHERE 体系ID <> 1"));
        gConn.exec(QStringLiteral("DELETE FROM 预算体系索引 WHERE ID <> 1"));
        tx.commit();
        window->MSFlexGrid1->setRows(1);
    }
};

std::unique_ptr<Fixture> theFixture;

Fixture& fixture() {
    if (!theFixture) {
        theFixture = std::make_unique<Fixture>();
    }
    return *theFixture;
}

// What a copy reads and writes, with QSqlQuery alone: each statement prepared once.
void rawCopy(const QSqlDatabase& db) {
    QSqlQuery read(db);
    read.setForwardOnly(true);
    QSqlQuery system(db);
    system.prepare(QStringLiteral(
        "INSERT INTO 预算体系索引 (体系编号, 体系名称, 预算计划字, 部门类别代号, 预算类型, "
        "预算控制, 备注, 起始日期, 平行审批, updatedate, CzyDH) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?)"));
    for (const QVariant& v : QVariantList{"N", "新", "字", "01", "预算主表", "月度控制", "备注",
                                          "2026-01-01", 0, "2026/01/01 00:00:00", "1001"}) {
        system.addBindValue(v);
    }
    system.exec();
    const qint64 systemId = system.lastInsertId().toLongLong();

    QHash<qint64, std::pair<QVariant, QVariant>> formulas;
    read.exec(QStringLiteral(
        "SELECT 公式表.体系明细ID, 公式表.公式, 公式表.起始日期 FROM 公式表 INNER JOIN "
        "预算体系明细表 ON 公式表.体系明细ID = 预算体系明细表.ID WHERE 预算体系明细表.体系ID = 1 "
        "AND 预算体系明细表.终止日期 IS NULL AND 预算体系明细表.是否有公式 <> 0 ORDER BY "
        "公式表.ID"));
    while (read.next()) {
        formulas.insert(read.value(0).toLongLong(), {read.value(1), read.value(2)});
    }

    QSqlQuery subject(db);
    subject.prepare(QStringLiteral(
        "INSERT INTO 预算体系明细表 (体系ID, 序, 明细科目代号, 科目名称, 是否有公式, 数据来源, "
        "对应数据代号, 对应数据名称, 月度预算输入方式, 备注, 起始日期, updatedate, CzyDH) VALUES "
        "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    QSqlQuery formula(db);
    formula.prepare(
        QStringLiteral("INSERT INTO 公式表 (体系明细ID, 公式, 起始日期, updatedate, "
                       "CzyDH) VALUES (?, ?, ?, ?, ?)"));
    read.exec(QStringLiteral(
        "SELECT ID, 明细科目代号, 科目名称, 是否有公式, 数据来源, 对应数据代号, 对应数据名称, "
        "月度预算输入方式, 备注, 起始日期 FROM 预算体系明细表 WHERE 体系ID = 1 AND 终止日期 IS "
        "NULL ORDER BY 序, ID"));
    qint64 order = 0;
    while (read.next()) {
        subject.addBindValue(systemId);
        subject.addBindValue(++order);
        for (int c = 1; c <= 9; ++c) {
            subject.addBindValue(read.value(c));
        }
        subject.addBindValue(QStringLiteral("2026/01/01 00:00:00"));
        subject.addBindValue(QStringLiteral("1001"));
        subject.exec();
        const auto f = formulas.constFind(read.value(0).toLongLong());
        if (read.value(3).toBool() && f != formulas.cend()) {
            formula.addBindValue(subject.lastInsertId());
            formula.addBindValue(f->first);
            formula.addBindValue(f->second);
            formula.addBindValue(QStringLiteral("2026/01/01 00:00:00"));
            formula.addBindValue(QStringLiteral("1001"));
            formula.exec();
        }
    }

    QSqlQuery step(db);
    step.prepare(QStringLiteral(
        "INSERT INTO 预算审核路径设置 (体系ID, 环节序号, 部门编号, 岗位编号, 起始日期, 备注, "
        "updatedate, czydh) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    read.exec(
        QStringLiteral("SELECT 环节序号, 部门编号, 岗位编号, 起始日期, 备注 FROM "
                       "预算审核路径设置 WHERE 体系ID = 1 ORDER BY 环节序号, ID"));
    while (read.next()) {
        step.addBindValue(systemId);
        for (int c = 0; c < 5; ++c) {
            step.addBindValue(read.value(c));
        }
        step.addBindValue(QStringLiteral("2026/01/01 00:00:00"));
        step.addBindValue(QStringLiteral("1001"));
        step.exec();
    }
}

void BM_RawCopy(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        {
            db::Transaction tx(gConn);
            rawCopy(gConn.database());
            tx.commit();
        }
        state.PauseTiming();
        f.removeCopies();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kSubjects);
}

void BM_CopySystem(benchmark::State& state) {
    Fixture& f = fixture();
    Frm预算计划体系设置& w = *f.window;
    for (auto _ : state) {
        state.PauseTiming();
        const QString n = QString::number(++f.copies);
        w.Text1[7]->setText(QStringLiteral("N") + n);
        w.Text1[6]->setText(QStringLiteral("复制") + n);
        w.Text1[8]->setText(QStringLiteral("字"));
        w.Combo13->setEditText(QStringLiteral("管理部门"));
        w.Text1[9]->setText(QStringLiteral("2026-01-01"));
        state.ResumeTiming();
        w.Command17->click();
        state.PauseTiming();
        benchmark::DoNotOptimize(w.MSFlexGrid1->Rows());
        f.removeCopies();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kSubjects);
}

void BM_RawListing(benchmark::State& state) {
    fixture();
    for (auto _ : state) {
        benchmark::DoNotOptimize(readRaw(gConn.database(), kListing, 15));
    }
    state.SetItemsProcessed(state.iterations() * kSubjects);
}

void BM_ListSubjects(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        f.window->ListSubjects(1);
        benchmark::DoNotOptimize(f.window->MSFlexGrid2->Rows());
    }
    state.counters["rows"] = f.window->MSFlexGrid2->Rows() - 1;
    state.SetItemsProcessed(state.iterations() * kSubjects);
}

BENCHMARK(BM_RawCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopySystem)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawListing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListSubjects)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The window is made of widgets; the benchmark runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(
        {{"BM_CopySystem", "BM_RawCopy", "复制体系 / raw read and prepared inserts", 3.0},
         {"BM_ListSubjects", "BM_RawListing", "ListSubjects / raw QSqlQuery", 5.0}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    theFixture.reset();
    return 0;
}
