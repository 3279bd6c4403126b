#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "budget/budget_window.h"
#include "budget_fixtures.h"
#include "code_chosen.h"
#include "editor_tables.h"
#include "platform/flex_grid.h"
#include "platform/list_helpers.h"
#include "platform/tree_view.h"
#include "window_test.h"

namespace testsupport {

namespace {

using Budget = Frm预算计划体系设置;

// System S1 with three subjects and three plan steps, numbered 1..3.
void budgetFixture(FixtureDb& db) {
    budgetSystemS1(db);
    db.exec(
        QStringLiteral("INSERT INTO 预算体系明细表 (ID, 体系ID, 序, 明细科目代号, 科目名称) "
                       "VALUES (1, 1, 1, '6001', '收入'), (2, 1, 2, '600101', '物业费'), "
                       "(3, 1, 3, '600102', '停车费')"));
    db.exec(
        QStringLiteral("INSERT INTO 预算审核路径设置 (ID, 体系ID, 环节序号, 部门编号, 岗位编号) "
                       "VALUES (1, 1, 1, '01', 'P01'), (2, 1, 2, '0101', 'P02'), "
                       "(3, 1, 3, '0101', 'P03')"));
}

const QString kPlanSteps =
    QStringLiteral("SELECT ID, 环节序号, 部门编号, 岗位编号 FROM 预算审核路径设置 ORDER BY ID");

// A path on the plan steps, whose 删除, ↑ and ↓ act on the step the user picked.
CodeChosenRow planSteps(const QString& name, std::function<void(Budget*, FixtureDb&)> path,
                        const QStringList& messages = {}) {
    return {
        .name = QStringLiteral("预算计划体系设置 审核环节 ") + name,
        .fixture = budgetFixture,
        .open = openBudgetTab(3),
        .path = [path = std::move(path)](QWidget* w, FixtureDb& db) { path(as<Budget>(w), db); },
        .list = [](QWidget* w) -> QWidget* { return as<Budget>(w)->MSFlexGrid4; },
        .buttons = [](QWidget* w) -> QList<QAbstractButton*> {
            auto* b = as<Budget>(w);
            return {b->Command34, b->Command32[0], b->Command32[1]};
        },
        .rows = kPlanSteps,
        .messages = messages,
        .remove = [](QWidget* w) -> QAbstractButton* { return as<Budget>(w)->Command34; },
        .readAgain = [](QWidget* w) { click(as<Budget>(w)->Command36); },
    };
}

// System S1 with the adjustment paths A1 and A2, each of three steps numbered 1..3.
void adjustmentFixture(FixtureDb& db) {
    budgetSystemS1(db);
    db.exec(QStringLiteral(
        "INSERT INTO 预算调整审批路径设置 (ID, 审批路径编号, 审批路径名称, 上限, 下限, 设置日期, "
        "体系编号, 科目类别) VALUES (1, 'A1', '路径一', 100, 0, '2026-01-01', 'S1', '全部科目'), "
        "(2, 'A2', '路径二', 100, 0, '2026-01-01', 'S1', '全部科目')"));
    for (const char* path : {"A1", "A2"}) {
        int number = 0;
        for (const auto& [dept, post] :
             {std::pair{"0101", "P02"}, {"0101", "P03"}, {"01", "P01"}}) {
            db.exec(
                QStringLiteral("INSERT INTO 预算调整审批路径 (审批路径编号, 审批序号, 部门编号, "
                               "岗位编号) VALUES (?, ?, ?, ?)"),
                {QString::fromUtf8(path), ++number, QString::fromUtf8(dept),
                 QString::fromUtf8(post)});
        }
    }
}

// 新增, department 0101 picked from the tree and post P03, 保存.
void addAdjustmentStep(QWidget* w) {
    auto* b = as<Budget>(w);
    click(b->Command25[0]);
    openDropDown(b->Command22);
    platform::TreeNode* node = b->TreeView1->Node(QStringLiteral("$0101"));
    node->EnsureVisible();
    QTest::mouseClick(b->TreeView1->viewport(), Qt::LeftButton, {},
                      b->TreeView1->visualItemRect(node).center());
    b->Combo16->setCurrentIndex(platform::FindItemValue(b->Combo16, QStringLiteral("P03")));
    click(b->Command25[1]);
}

// A path on the adjustment steps of the path shown, whose 删除 names a step by its place; after
// it, a new step is added and saved.
CodeChosenRow adjustmentSteps(const QString& name, std::function<void(Budget*, FixtureDb&)> path,
                              const QStringList& messages = {}) {
    return {
        .name = QStringLiteral("预算计划体系设置 调整审批环节 ") + name,
        .fixture = adjustmentFixture,
        .open = openBudgetTab(4),
        .path = [path = std::move(path)](QWidget* w, FixtureDb& db) { path(as<Budget>(w), db); },
        .list = [](QWidget* w) -> QWidget* { return as<Budget>(w)->MSFlexGrid5; },
        .buttons = [](QWidget* w) -> QList<QAbstractButton*> {
            auto* b = as<Budget>(w);
            return {b->Command25[1], b->Command25[2]};
        },
        .rows = QStringLiteral("SELECT ID, 审批路径编号, 审批序号, 部门编号, 岗位编号 FROM "
                               "预算调整审批路径 ORDER BY ID"),
        .messages = messages,
        .remove = [](QWidget* w) -> QAbstractButton* { return as<Budget>(w)->Command25[2]; },
        .thenAdd = addAdjustmentStep,
    };
}

}  // namespace

QList<CodeChosenRow> codeChosenBudget() {
    return {
        planSteps(QStringLiteral("删除"),
                  [](Budget* b, FixtureDb&) {
                      clickRow(b->MSFlexGrid4, 2);
                      click(b->Command34);
                  },
                  {QStringLiteral("是否要删除 2 财务部的设置？")}),
        planSteps(QStringLiteral("新增后取消"),
                  [](Budget* b, FixtureDb&) {
                      clickRow(b->MSFlexGrid4, 2);
                      click(b->Command33);
                      click(b->Command33);
                  }),
        planSteps(QStringLiteral("上移时已被改动"),
                  [](Budget* b, FixtureDb& db) {
                      clickRow(b->MSFlexGrid4, 3);
                      db.exec(
                          QStringLiteral("UPDATE 预算审核路径设置 SET 环节序号 = 9 WHERE ID = 2"));
                      click(b->Command32[0]);
                  },
                  {QStringLiteral("审批环节已被删除或修改，列表将重新读取")}),
        planSteps(QStringLiteral("刷新时已被删除"),
                  [](Budget* b, FixtureDb& db) {
                      clickRow(b->MSFlexGrid4, 2);
                      db.exec(QStringLiteral("DELETE FROM 预算审核路径设置 WHERE ID = 2"));
                      click(b->Command36);
                  }),
        {
            .name = QStringLiteral("预算计划体系设置 科目 新增后取消"),
            .fixture = budgetFixture,
            .open = openBudgetTab(1),
            .path =
                [](QWidget* w, FixtureDb&) {
                    auto* b = as<Budget>(w);
                    clickRow(b->MSFlexGrid2, 2);
                    click(b->Command12);
                    click(b->Command12);
                },
            .list = [](QWidget* w) -> QWidget* { return as<Budget>(w)->MSFlexGrid2; },
            .buttons = [](QWidget* w) -> QList<QAbstractButton*> {
                auto* b = as<Budget>(w);
                return {b->Command11, b->Command9, b->Command8};
            },
            .rows = QStringLiteral(
                "SELECT ID, 序, 明细科目代号, 终止日期 FROM 预算体系明细表 ORDER BY ID"),
        },
        adjustmentSteps(QStringLiteral("删除"),
                        [](Budget* b, FixtureDb&) {
                            clickRow(b->MSFlexGrid5, 2);
                            click(b->Command25[2]);
                        },
                        {QStringLiteral("确认要删除第2审批环节?")}),
        adjustmentSteps(QStringLiteral("新增后取消"),
                        [](Budget* b, FixtureDb&) {
                            clickRow(b->MSFlexGrid5, 2);
                            click(b->Command25[0]);
                            click(b->Command25[0]);
                        }),
        adjustmentSteps(QStringLiteral("保存时已不存在"),
                        [](Budget* b, FixtureDb& db) {
                            clickRow(b->MSFlexGrid5, 2);
                            db.exec(QStringLiteral("DELETE FROM 预算调整审批路径 WHERE ID = 2"));
                            click(b->Command25[1]);
                        },
                        {QStringLiteral("该审批环节已不存在，列表将重新读取")}),
        adjustmentSteps(QStringLiteral("删除路径后所示路径的环节"),
                        [](Budget* b, FixtureDb&) { click(b->Command20[3]); },
                        {QStringLiteral("确认要删除A1号审批路径设置？")}),
        adjustmentSteps(QStringLiteral("路径已不存在"),
                        [](Budget* b, FixtureDb& db) {
                            clickRow(b->MSFlexGrid5, 2);
                            db.exec(
                                QStringLiteral("DELETE FROM 预算调整审批路径设置 WHERE ID = 1"));
                            click(b->Command25[1]);
                        },
                        {QStringLiteral("该审批路径已不存在，列表将重新读取")}),
        adjustmentSteps(QStringLiteral("新增路径后取消"),
                        [](Budget* b, FixtureDb&) {
                            clickRow(b->MSFlexGrid5, 2);
                            click(b->Command20[0]);
                            click(b->Command20[0]);
                        }),
    };
}

}  // namespace testsupport
