/*
 * Inline helpers that insert budget systems, adjustment paths, subjects with formulas and
 * plan-review steps into a FixtureDb, and that open the budget window or select a system in it.
 * Values go in as bound parameters. Helpers that need the new row's key read it back as the
 * table's highest ID, so they expect the inserted row to be the newest.
 */
#pragma once

#include <QString>
#include <QTest>
#include <QVariant>

#include "budget/budget_window.h"
#include "fixture_db.h"
#include "window_test.h"

// Budget rows for the budget tests, on the organization's two categories (01 管理部门,
// 02 业务部门).
namespace budgettest {

struct System {
    QString number;
    QString name;
    QVariant category = QStringLiteral("01");
    QVariant endDate = QVariant();
    qint64 id = 0;  // 0: the next identity
};

inline qint64 addSystem(testsupport::FixtureDb& db, const System& s) {
    // An id of 0 binds NULL so the database picks the identity; a positive id is inserted as
    // given.
    const QVariant id = s.id > 0 ? QVariant(s.id) : QVariant();
    db.exec(QStringLiteral(
                "INSERT INTO 预算体系索引 (ID, 体系编号, 体系名称, 预算计划字, 部门类别代号, "
                "预算类型, 预算控制, 备注, 起始日期, 终止日期) VALUES (?, ?, ?, '字', ?, "
                "'预算主表', '月度控制', '备注', '2026-01-01', ?)"),
            {id, s.number, s.name, s.category, s.endDate});
    return db.conn().scalar(QStringLiteral("SELECT max(ID) FROM 预算体系索引")).toLongLong();
}

// An adjustment path of the system numbered so, with steps numbered 1..steps.
inline void addPath(testsupport::FixtureDb& db, const QString& code, const QString& systemNumber,
                    int steps) {
    db.exec(
        QStringLiteral("INSERT INTO 预算调整审批路径设置 (审批路径编号, 审批路径名称, 上限, 下限, "
                       "设置日期, 体系编号, 科目类别) VALUES (?, ?, 100, 0, '2026-01-01', ?, "
                       "'全部科目')"),
        {code, code + QStringLiteral("路径"), systemNumber});
    // Each step goes to department 0101, post P02; steps = 0 leaves a path with its settings row
    // and no steps.
    for (int n = 1; n <= steps; ++n) {
        db.exec(QStringLiteral("INSERT INTO 预算调整审批路径 (审批路径编号, 审批序号, 部门编号, "
                               "岗位编号) VALUES (?, ?, '0101', 'P02')"),
                {code, n});
    }
}

inline qint64 addSubject(testsupport::FixtureDb& db, qint64 systemId, const QString& code) {
    db.exec(QStringLiteral(
                "INSERT INTO 预算体系明细表 (体系ID, 序, 明细科目代号, 科目名称, 是否有公式) "
                "VALUES (?, 1, ?, '科目', 1)"),
            {systemId, code});
    const qint64 id =
        db.conn().scalar(QStringLiteral("SELECT max(ID) FROM 预算体系明细表")).toLongLong();
    // The formula row points at the subject by the ID just read, so it must be inserted after the
    // subject.
    db.exec(QStringLiteral("INSERT INTO 公式表 (体系明细ID, 公式) VALUES (?, 'R1E')"), {id});
    return id;
}

inline void addPlanStep(testsupport::FixtureDb& db, qint64 systemId, int number,
                        const QString& dept, const QString& post) {
    db.exec(QStringLiteral("INSERT INTO 预算审核路径设置 (体系ID, 环节序号, 部门编号, 岗位编号) "
                           "VALUES (?, ?, ?, ?)"),
            {systemId, number, dept, post});
}

inline Frm预算计划体系设置* openBudget() {
    return testsupport::openFromMenu<Frm预算计划体系设置>(QStringLiteral("预算计划体系设置"));
}

// Selects a system by clicking its row in the systems list.
inline void clickSystem(Frm预算计划体系设置* w, const QString& number) {
    const int row = testsupport::rowOf(w->MSFlexGrid1, 1, number);
    // Row 0 is the grid's header, so a match starts at 1; QVERIFY2 returns before the click when
    // none is found.
    QVERIFY2(row > 0, qPrintable(number));
    testsupport::clickRow(w->MSFlexGrid1, row);
}

}  // namespace budgettest
