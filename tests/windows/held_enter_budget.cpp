/*
 * Builds the held-Enter delete cases for the budget-system window, aliased Budget, and for the
 * adjustment-category dialog. budgetFixture seeds systems, subjects, plan steps and adjustment
 * paths. budgetRow turns a name, an opener, a button getter typed on Budget and a records query
 * into a HeldEnterRow, prefixing the window name and defaulting the fixture. openBudgetTab and
 * openPicked choose the tab and the row. Derived rows are then appended by name with
 * removedMeanwhile and failingDelete, so the names passed to rowNamed must match budgetRow's
 * prefixed names.
 */
#include "held_enter.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "budget/adjustment_categories.h"
#include "budget/budget_window.h"
#include "budget_fixtures.h"
#include "editor_tables.h"
#include "platform/flex_grid.h"
#include "window_test.h"

namespace testsupport {

namespace {

using Budget = Frm预算计划体系设置;

// Systems S1 and S2; S1 with three subjects, three plan steps and the adjustment paths A1 and
// A2 of three steps each.
void budgetFixture(FixtureDb& db) {
    budgetSystemS1(db);
    // S2 gets ID 2 and has no subjects, steps or paths of its own; it keeps S1 from being the only
    // system.
    db.exec(
        QStringLiteral("INSERT INTO 预算体系索引 (ID, 体系编号, 体系名称, 预算计划字, "
                       "部门类别代号, 预算类型, 预算控制, 起始日期) VALUES (2, 'S2', '二号体系', "
                       "'字', '01', '预算主表', '月度控制', '2026-01-01')"));
    // Subject IDs 1 to 3. The subject cases pick row 2, and the derived one deletes ID 2, the
    // second of them.
    db.exec(
        QStringLiteral("INSERT INTO 预算体系明细表 (ID, 体系ID, 序, 明细科目代号, 科目名称) "
                       "VALUES (1, 1, 1, '6001', '收入'), (2, 1, 2, '600101', '物业费'), "
                       "(3, 1, 3, '600102', '停车费')"));
    // Plan steps with IDs and numbers 1 to 3; the question expected for row 2 starts with step
    // number 2.
    db.exec(
        QStringLiteral("INSERT INTO 预算审核路径设置 (ID, 体系ID, 环节序号, 部门编号, 岗位编号) "
                       "VALUES (1, 1, 1, '01', 'P01'), (2, 1, 2, '0101', 'P02'), "
                       "(3, 1, 3, '0101', 'P03')"));
    // Both paths belong to S1 with the same bounds, so they differ only by code and name. The path
    // cases expect A1 to be asked about on tab 4 without any click.
    db.exec(QStringLiteral(
        "INSERT INTO 预算调整审批路径设置 (ID, 审批路径编号, 审批路径名称, 上限, 下限, 设置日期, "
        "体系编号, 科目类别) VALUES (1, 'A1', '路径一', 100, 0, '2026-01-01', 'S1', '全部科目'), "
        "(2, 'A2', '路径二', 100, 0, '2026-01-01', 'S1', '全部科目')"));
    for (const char* path : {"A1", "A2"}) {
        // number is declared inside the outer loop, so each path's steps are numbered from 1
        // again: A1 gets 1 P02, 2 P03, 3 P01, and A2 the same.
        int number = 0;
        for (const char* post : {"P02", "P03", "P01"}) {
            db.exec(
                QStringLiteral("INSERT INTO 预算调整审批路径 (审批路径编号, 审批序号, 部门编号, "
                               "岗位编号) VALUES (?, ?, '0101', ?)"),
                {QString::fromUtf8(path), ++number, QString::fromUtf8(post)});
        }
    }
}

// The window on a tab of S1, with a row of one of its lists picked.
std::function<QWidget*()> openPicked(int tab, platform::FlexGrid* Budget::*list, int row) {
    // Captures by value because the returned function runs later, after openPicked has returned.
    return [tab, list, row] {
        // openBudgetTab(tab) yields an opener that is called at once. The member pointer then
        // selects which grid gets the click; for example, &Budget::MSFlexGrid2 with row 2 picks
        // the second subject.
        QWidget* w = openBudgetTab(tab)();
        clickRow(as<Budget>(w)->*list, row);
        return w;
    };
}

// The fixture with path A2's steps removed, and A2 itself with them unless kept.
std::function<void(FixtureDb&)> withoutA2(bool keepPath) {
    // A2's steps are always removed. keepPath true leaves A2 as a path with no steps, which the
    // cases named 下一条没有环节 need; false leaves A1 as the only path.
    return [keepPath](FixtureDb& db) {
        budgetFixture(db);
        db.exec(QStringLiteral("DELETE FROM 预算调整审批路径 WHERE 审批路径编号 = 'A2'"));
        if (!keepPath) {
            db.exec(QStringLiteral("DELETE FROM 预算调整审批路径设置 WHERE 审批路径编号 = 'A2'"));
        }
    };
}

// Wraps a getter typed on Budget so that it takes the QWidget* every row holds, casting with
// as<Budget>. messages defaults to none and fixture to budgetFixture.
HeldEnterRow budgetRow(const QString& name, std::function<QWidget*()> open,
                       std::function<QAbstractButton*(Budget*)> remove, const QString& records,
                       const QStringList& messages = {},
                       std::function<void(FixtureDb&)> fixture = budgetFixture) {
    // remove is moved into the lambda, whose copy outlives this call.
    return {
        .name = QStringLiteral("预算计划体系设置 ") + name,
        .fixture = std::move(fixture),
        .open = std::move(open),
        .remove = [remove = std::move(remove)](QWidget* w) { return remove(as<Budget>(w)); },
        .records = records,
        .messages = messages,
    };
}

}  // namespace

QList<HeldEnterRow> heldEnterBudget() {
    // Cases that need meanwhile or deletes are written out in full, since budgetRow sets neither;
    // the full one deletes A1 meanwhile while A2 has no steps.
    QList<HeldEnterRow> rows{
        budgetRow(
            QStringLiteral("删除体系"), openBudgetTab(0), [](Budget* b) { return b->Command5; },
            QStringLiteral("SELECT ID FROM 预算体系索引")),
        budgetRow(
            QStringLiteral("删除项目"), openPicked(1, &Budget::MSFlexGrid2, 2),
            [](Budget* b) { return b->Command8; }, QStringLiteral("SELECT ID FROM 预算体系明细表")),
        budgetRow(
            QStringLiteral("终止项目"), openPicked(1, &Budget::MSFlexGrid2, 2),
            [](Budget* b) { return b->Command9; },
            QStringLiteral("SELECT ID FROM 预算体系明细表 WHERE 终止日期 IS NULL")),
        budgetRow(QStringLiteral("删除审核环节"), openPicked(3, &Budget::MSFlexGrid4, 2),
                  [](Budget* b) { return b->Command34; },
                  QStringLiteral("SELECT ID FROM 预算审核路径设置"),
                  {QStringLiteral("是否要删除 2 财务部的设置？")}),
        budgetRow(QStringLiteral("删除调整审批路径"), openBudgetTab(4),
                  [](Budget* b) { return b->Command20[3]; },
                  QStringLiteral("SELECT ID FROM 预算调整审批路径设置"),
                  {QStringLiteral("确认要删除A1号审批路径设置？")}),
        budgetRow(
            QStringLiteral("删除调整审批路径, 下一条没有环节"), openBudgetTab(4),
            [](Budget* b) { return b->Command20[3]; },
            QStringLiteral("SELECT ID FROM 预算调整审批路径设置"),
            {QStringLiteral("确认要删除A1号审批路径设置？")}, withoutA2(true)),
        budgetRow(
            QStringLiteral("删除唯一的调整审批路径"), openBudgetTab(4),
            [](Budget* b) { return b->Command20[3]; },
            QStringLiteral("SELECT ID FROM 预算调整审批路径设置"),
            {QStringLiteral("确认要删除A1号审批路径设置？")}, withoutA2(false)),
        {
            .name =
                QStringLiteral("预算计划体系设置 删除调整审批路径, 路径已被删除, 下一条没有环节"),
            .fixture = withoutA2(true),
            .open = openBudgetTab(4),
            .meanwhile =
                QStringLiteral("DELETE FROM 预算调整审批路径设置 WHERE 审批路径编号 = 'A1'"),
            .remove = [](QWidget* w) -> QAbstractButton* { return as<Budget>(w)->Command20[3]; },
            .records = QStringLiteral("SELECT ID FROM 预算调整审批路径设置"),
            .messages = {QStringLiteral("确认要删除A1号审批路径设置？"),
                         QStringLiteral("该审批路径已不存在，列表将重新读取")},
            .deletes = 0,
        },
        budgetRow(QStringLiteral("删除调整审批环节"), openPicked(4, &Budget::MSFlexGrid5, 2),
                  [](Budget* b) { return b->Command25[2]; },
                  QStringLiteral("SELECT ID FROM 预算调整审批路径"),
                  {QStringLiteral("确认要删除第2审批环节?")}),
        {
            .name = QStringLiteral("预算调整科目类别设置 删除"),
            .fixture =
                [](FixtureDb& db) {
                    // Three categories; the question expected after picking row 2 names 类二, the
                    // second one inserted.
                    for (const char* name : {"类一", "类二", "类三"}) {
                        db.exec(
                            QStringLiteral("INSERT INTO 预算调整科目类别 (科目类别) VALUES (?)"),
                            {QString::fromUtf8(name)});
                    }
                },
            .open =
                [] {
                    // The dialog is fetched through platform::forms::instance rather than from a
                    // menu, then shown and activated by hand.
                    auto& dialog = platform::forms::instance<frm预算调整科目类别设置>();
                    dialog.Show();
                    dialog.activateWindow();
                    // If the dialog never becomes active, the opener returns null instead of
                    // clicking. Both returns are cast to QWidget* so that the lambda deduces one
                    // return type.
                    if (!QTest::qWaitForWindowActive(&dialog)) {
                        return static_cast<QWidget*>(nullptr);
                    }
                    // Picks row 2 only once the dialog is active.
                    clickRow(dialog.MSFlexGrid1, 2);
                    return static_cast<QWidget*>(&dialog);
                },
            .remove = [](QWidget* w) -> QAbstractButton* {
                return as<frm预算调整科目类别设置>(w)->Command4;
            },
            .records = QStringLiteral("SELECT ID FROM 预算调整科目类别"),
            .messages = {QStringLiteral("确认删除“类二”科目类别?")},
        },
    };
    // Another console removed the record first.
    rows << removedMeanwhile(rowNamed(rows, QStringLiteral("预算计划体系设置 删除体系")),
                             QStringLiteral("体系已被删除"),
                             QStringLiteral("DELETE FROM 预算体系索引 WHERE ID = 1"),
                             {QStringLiteral("该预算体系已不存在，列表将重新读取")})
         << removedMeanwhile(rowNamed(rows, QStringLiteral("预算计划体系设置 删除项目")),
                             QStringLiteral("项目已被删除"),
                             QStringLiteral("DELETE FROM 预算体系明细表 WHERE ID = 2"),
                             {QStringLiteral("该预算科目已不存在，列表将重新读取")})
         << removedMeanwhile(rowNamed(rows, QStringLiteral("预算计划体系设置 删除审核环节")),
                             QStringLiteral("环节已被删除"),
                             QStringLiteral("DELETE FROM 预算审核路径设置 WHERE ID = 2"),
                             {QStringLiteral("是否要删除 2 财务部的设置？"),
                              QStringLiteral("审批环节已被删除或修改，列表将重新读取")})
         << removedMeanwhile(rowNamed(rows, QStringLiteral("预算计划体系设置 删除调整审批环节")),
                             QStringLiteral("环节已被删除"),
                             QStringLiteral("DELETE FROM 预算调整审批路径 WHERE ID = 2"),
                             {QStringLiteral("确认要删除第2审批环节?"),
                              QStringLiteral("该审批环节已不存在，列表将重新读取")});
    // The database refuses the delete.
    rows << failingDelete(rowNamed(rows, QStringLiteral("预算计划体系设置 删除体系")),
                          QStringLiteral("预算体系索引"))
         << failingDelete(rowNamed(rows, QStringLiteral("预算计划体系设置 删除项目")),
                          QStringLiteral("预算体系明细表"))
         << failingDelete(rowNamed(rows, QStringLiteral("预算计划体系设置 删除审核环节")),
                          QStringLiteral("预算审核路径设置"))
         << failingDelete(rowNamed(rows, QStringLiteral("预算计划体系设置 删除调整审批环节")),
                          QStringLiteral("预算调整审批路径"));
    // Returns the literal rows, then four meanwhile cases and four refused deletes, each derived
    // from a literal row by name.
    return rows;
}

}  // namespace testsupport
