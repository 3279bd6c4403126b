/*
 * Builds the parent-gone cases for the budget plan system window and the adjustment category
 * dialog. Each case is a ParentGone value with these parts: a fixture, a way to open the window,
 * the SQL another console runs to remove or renumber the parent record and to add one again under
 * its key, the user's write, a query of the rows filed under the parent, the expected message and
 * a check that the window read its lists again. budgetSystem, budgetPathSteps, budgetFormula,
 * budgetSubject and adjustmentCategory build whole cases. budgetPathDelete, budgetSystemDelete and
 * renumbered start from one of those and replace only some of its parts. parentGoneBudget lists
 * them all and wraps the delete cases in deleting.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "budget/adjustment_categories.h"
#include "budget/budget_window.h"
#include "budget_fixtures.h"
#include "editor_tables.h"
#include "parent_gone.h"
#include "platform/flex_grid.h"
#include "platform/list_helpers.h"
#include "window_test.h"

namespace testsupport {

namespace {

// 预算计划体系设置: subjects and plan steps filed by the system's identity, adjustment paths by
// its 体系编号, their steps by the path's 审批路径编号, formulas by the subject.

using Budget = Frm预算计划体系设置;

// Extends budgetSystemS1 with subjects ID 1 and 3 under system 1 at positions 1 and 2, where only
// subject 1 has a formula row. It also adds review steps P02 and P03 and adjustment path A1 under
// system code S1 with one step. Leaving ID 2 free lets budgetFormula and budgetSubject add a
// subject again as ID 2.
void budgetFixture(FixtureDb& db) {
    budgetSystemS1(db);
    db.exec(
        QStringLiteral("INSERT INTO 预算体系明细表 (ID, 体系ID, 序, 明细科目代号, 科目名称, "
                       "是否有公式) VALUES (1, 1, 1, '6001', '科目', 1), (3, 1, 2, '6003', "
                       "'科目三', 0)"));
    db.exec(QStringLiteral("INSERT INTO 公式表 (体系明细ID, 公式) VALUES (1, '50')"));
    // Incremented before each use, so P02 becomes step 1 and P03 step 2.
    int number = 0;
    for (const char* post : {"P02", "P03"}) {
        db.exec(
            QStringLiteral("INSERT INTO 预算审核路径设置 (体系ID, 环节序号, 部门编号, 岗位编号) "
                           "VALUES (1, ?, '0101', ?)"),
            {++number, QString::fromUtf8(post)});
    }
    db.exec(
        QStringLiteral("INSERT INTO 预算调整审批路径设置 (ID, 审批路径编号, 审批路径名称, "
                       "上限, 下限, 设置日期, 体系编号, 科目类别) VALUES (1, 'A1', '路径', "
                       "100, 0, '2026-01-01', 'S1', '全部科目')"));
    db.exec(
        QStringLiteral("INSERT INTO 预算调整审批路径 (审批路径编号, 审批序号, 部门编号, "
                       "岗位编号) VALUES ('A1', 1, '0101', 'P02')"));
}

// Every row filed under a system, a path or a subject.
const QString kBudgetRows = QStringLiteral(
    "SELECT '科目', 体系ID, 明细科目代号 || ':' || ifnull(序, '') FROM 预算体系明细表 "
    "UNION ALL SELECT '审核', 体系ID, 岗位编号 || ':' || 环节序号 FROM 预算审核路径设置 "
    "UNION ALL SELECT '路径', 体系编号, 审批路径编号 FROM 预算调整审批路径设置 "
    "UNION ALL SELECT '环节', 审批路径编号, 岗位编号 FROM 预算调整审批路径 "
    "UNION ALL SELECT '公式', 体系明细ID, 公式 FROM 公式表");

// The system's delete takes its adjustment paths with it and leaves its subjects and steps.
ParentGone budgetSystem(const QString& write, int tab, std::function<void(QWidget*)> act,
                        const QStringList& questions = {}) {
    // The other console removes system ID 1 together with path A1 and its step. It then adds
    // system ID 2 under the same code S1, so rows filed by code would match the new system while
    // rows filed by ID 1 would not. The check passes once SelectedSystemID is back to 0. tab
    // chooses which tab openBudgetTab shows.
    return {
        .name = QStringLiteral("预算计划体系设置 ") + write,
        .fixture = budgetFixture,
        .open = openBudgetTab(tab),
        .remove = {QStringLiteral("DELETE FROM 预算体系索引 WHERE ID = 1"),
                   QStringLiteral("DELETE FROM 预算调整审批路径 WHERE 审批路径编号 = 'A1'"),
                   QStringLiteral("DELETE FROM 预算调整审批路径设置 WHERE 体系编号 = 'S1'")},
        .addAgain = {QStringLiteral("INSERT INTO 预算体系索引 (ID, 体系编号, 体系名称, "
                                    "预算计划字, 部门类别代号, 预算类型, 预算控制, 起始日期) "
                                    "VALUES (2, 'S1', '新体系', '字', '01', '预算主表', "
                                    "'月度控制', '2026-02-01')")},
        .write = std::move(act),
        .rows = kBudgetRows,
        .message = QStringLiteral("该预算体系已不存在，列表将重新读取"),
        .readAgain = [](QWidget* w) { return as<Budget>(w)->SelectedSystemID == 0; },
        .questions = questions,
    };
}

// Opens tab 4; the other console deletes path ID 1 and its steps, then adds path ID 2 under the
// same number A1. The write starts a new step with Command25[0], fills in the department and post
// P03, and saves with Command25[1].
ParentGone budgetPathSteps() {
    return {
        .name = QStringLiteral("预算计划体系设置 调整审批环节"),
        .fixture = budgetFixture,
        .open = openBudgetTab(4),
        .remove = {QStringLiteral("DELETE FROM 预算调整审批路径设置 WHERE ID = 1"),
                   QStringLiteral("DELETE FROM 预算调整审批路径 WHERE 审批路径编号 = 'A1'")},
        .addAgain = {QStringLiteral("INSERT INTO 预算调整审批路径设置 (ID, 审批路径编号, "
                                    "审批路径名称, 上限, 下限, 设置日期, 体系编号, 科目类别) "
                                    "VALUES (2, 'A1', '新路径', 100, 0, '2026-02-01', 'S1', "
                                    "'全部科目')")},
        .write =
            [](QWidget* w) {
                auto* b = as<Budget>(w);
                click(b->Command25[0]);
                b->Text8[1]->setText(QStringLiteral("0101 财务部"));
                // The department's code travels in the Tag property, apart from the displayed text
                // "0101 财务部".
                b->Text8[1]->setProperty("Tag", QStringLiteral("0101"));
                b->Combo16->setCurrentIndex(
                    platform::FindItemValue(b->Combo16, QStringLiteral("P03")));
                click(b->Command25[1]);
            },
        .rows = kBudgetRows,
        .message = QStringLiteral("该审批路径已不存在，列表将重新读取"),
        .readAgain =
            [](QWidget* w) {
                // Passes when the last column of the current row of MSFlexGrid6 reads anything but
                // 1; a grid still showing the fixture's row with 1 there fails.
                const platform::FlexGrid* paths = as<Budget>(w)->MSFlexGrid6;
                return paths->TextMatrix(paths->Row(), paths->Cols() - 1) != QStringLiteral("1");
            },
    };
}

// The path's delete takes the steps filed under its number only while the path still holds it:
// another program removes the path alone, or gives it another number.
ParentGone budgetPathDelete(const QString& write, QStringList remove) {
    // Keeps budgetPathSteps' fixture, opener, added-again path, rows and message. It takes the
    // caller's removal and a write that clicks Command20[3], which asks the confirmation question
    // before deleting.
    ParentGone c = budgetPathSteps();
    c.name = QStringLiteral("预算计划体系设置 ") + write;
    c.remove = std::move(remove);
    c.write = [](QWidget* w) { click(as<Budget>(w)->Command20[3]); };
    c.questions = {QStringLiteral("确认要删除A1号审批路径设置？")};
    // A path renumbered is listed under its new number.
    c.readAgain = [](QWidget* w) {
        const platform::FlexGrid* paths = as<Budget>(w)->MSFlexGrid6;
        return paths->TextMatrix(paths->Row(), 1) != QStringLiteral("A1") ||
               paths->TextMatrix(paths->Row(), paths->Cols() - 1) != QStringLiteral("1");
    };
    return c;
}

// A subject another console deleted leaves its formula rows; one added again under its code
// is another subject.
ParentGone budgetFormula() {
    // Opens tab 2; the other console deletes subject ID 1, which leaves its formula row filed
    // under 体系明细ID 1, and adds subject ID 2 under code 6001. The write enters 1 in Text9, confirms
    // with Return, types formula 100 and saves with Command31.
    return {
        .name = QStringLiteral("预算计划体系设置 公式"),
        .fixture = budgetFixture,
        .open = openBudgetTab(2),
        .remove = {QStringLiteral("DELETE FROM 预算体系明细表 WHERE ID = 1")},
        .addAgain = {QStringLiteral("INSERT INTO 预算体系明细表 (ID, 体系ID, 序, 明细科目代号, "
                                    "科目名称, 是否有公式) VALUES (2, 1, 1, '6001', '科目', 1)")},
        .write =
            [](QWidget* w) {
                auto* b = as<Budget>(w);
                b->Text9->setText(QStringLiteral("1"));
                QTest::keyClick(b->Text9, Qt::Key_Return);
                b->Text4->setPlainText(QStringLiteral("100"));
                click(b->Command31);
            },
        .rows = kBudgetRows,
        .message = QStringLiteral("该预算科目已不存在，列表将重新读取"),
        .readAgain =
            [](QWidget* w) {
                auto* b = as<Budget>(w);
                // Both conditions are needed: no subject selected and the formula box cleared.
                return b->SelectedSubjectID == 0 && b->Text4->toPlainText().isEmpty();
            },
    };
}

// Another console gives the record another code (and another record the code, when added
// again); the user's delete then deletes nothing.
ParentGone renumbered(ParentGone c, const QString& renumber) {
    // Replaces the whole removal list with the one statement, so nothing is deleted and addAgain
    // then inserts a record under the code that was freed.
    c.remove = {renumber};
    return c;
}

// The system's delete, and every system's row as stored.
ParentGone budgetSystemDelete() {
    // Opens tab 0 and deletes with Command5.
    ParentGone c = budgetSystem(QStringLiteral("删除体系"), 0,
                                [](QWidget* w) { click(as<Budget>(w)->Command5); });
    // kBudgetRows holds no system rows, so the systems' own rows are appended to show that neither
    // the renumbered system nor the one added again is removed.
    c.rows =
        kBudgetRows + QStringLiteral(" UNION ALL SELECT '体系', ID, 体系编号 FROM 预算体系索引");
    return c;
}

// A subject picked, deleted or stopped after another console changed it.
ParentGone budgetSubject(const QString& write, QPushButton* Budget::*button) {
    // button is a member pointer, so one builder serves both delete (Command8) and stop
    // (Command9).
    return {
        .name = QStringLiteral("预算计划体系设置 ") + write,
        .fixture = budgetFixture,
        .open =
            [] {
                QWidget* w = openBudgetTab(1)();
                // Picks subject row 1 before the other console acts, so the write works on the
                // subject that was selected earlier.
                clickRow(as<Budget>(w)->MSFlexGrid2, 1);
                return w;
            },
        .remove = {QStringLiteral("DELETE FROM 预算体系明细表 WHERE ID = 1")},
        .addAgain = {QStringLiteral("INSERT INTO 预算体系明细表 (ID, 体系ID, 序, 明细科目代号, "
                                    "科目名称, 是否有公式) VALUES (2, 1, 1, '6001', '科目', 1)")},
        .write = [button](QWidget* w) { click(as<Budget>(w)->*button); },
        .rows = QStringLiteral("SELECT ID, 明细科目代号, ifnull(终止日期, '') FROM 预算体系明细表"),
        .message = QStringLiteral("该预算科目已不存在，列表将重新读取"),
        .readAgain = [](QWidget* w) { return as<Budget>(w)->SelectedSubjectID == 0; },
    };
}

// Has its own fixture of two categories and opens the dialog on row 2 (类二). The other console
// renames ID 2 to 类九 and adds ID 3 named 类二, so the name the dialog shows now belongs to another
// record. The check passes when grid row 2 shows the renamed category as now stored.
ParentGone adjustmentCategory() {
    return {
        .name = QStringLiteral("预算调整科目类别设置 删除"),
        .fixture =
            [](FixtureDb& db) {
                db.exec(QStringLiteral(
                    "INSERT INTO 预算调整科目类别 (ID, 科目类别) VALUES (1, '类一'), (2, '类二')"));
            },
        .open =
            [] {
                // Taken from platform::forms::instance and shown directly rather than opened from
                // a menu.
                auto& dialog = platform::forms::instance<frm预算调整科目类别设置>();
                dialog.Show();
                clickRow(dialog.MSFlexGrid1, 2);
                return static_cast<QWidget*>(&dialog);
            },
        .remove = {QStringLiteral("UPDATE 预算调整科目类别 SET 科目类别 = '类九' WHERE ID = 2")},
        .addAgain = {QStringLiteral(
            "INSERT INTO 预算调整科目类别 (ID, 科目类别) VALUES (3, '类二')")},
        .write = [](QWidget* w) { click(as<frm预算调整科目类别设置>(w)->Command4); },
        .rows = QStringLiteral("SELECT ID, 科目类别 FROM 预算调整科目类别"),
        .message = QStringLiteral("该科目类别已不存在，列表将重新读取"),
        .readAgain =
            [](QWidget* w) {
                return as<frm预算调整科目类别设置>(w)->MSFlexGrid1->TextMatrix(2, 1) ==
                       QStringLiteral("类九");
            },
        .questions = {QStringLiteral("确认删除“类二”科目类别?")},
    };
}

}  // namespace

// Base cases and their delete variants; the delete cases are wrapped in deleting, and two variants
// renumber the record instead of deleting it.
QList<ParentGone> parentGoneBudget() {
    return {
        budgetSystem(QStringLiteral("新增科目"), 1,
                     [](QWidget* w) {
                         auto* b = as<Budget>(w);
                         click(b->Command12);
                         b->Combo3->setEditText(QStringLiteral("6002"));
                         b->Combo4->setEditText(QStringLiteral("科目二"));
                         click(b->Command10);
                     }),
        budgetSystem(
            QStringLiteral("新增审核环节"), 3,
            [](QWidget* w) {
                auto* b = as<Budget>(w);
                click(b->Command33);
                // Department and post are chosen by their displayed text.
                b->Combo10->setCurrentIndex(b->Combo10->findText(QStringLiteral("0101 财务部")));
                b->Combo11->setCurrentIndex(b->Combo11->findText(QStringLiteral("P03 出纳")));
                click(b->Command35);
            }),
        budgetSystem(QStringLiteral("审核环节下移"), 3,
                     [](QWidget* w) {
                         auto* b = as<Budget>(w);
                         // Picks step 1 and moves it down with Command32[1].
                         clickRow(b->MSFlexGrid4, 1);
                         click(b->Command32[1]);
                     }),
        budgetSystem(QStringLiteral("新增调整审批路径"), 4,
                     [](QWidget* w) {
                         auto* b = as<Budget>(w);
                         // Starts a new path numbered A9 and saves it with Command20[1].
                         click(b->Command20[0]);
                         b->Text7[0]->setText(QStringLiteral("A9"));
                         b->Text7[1]->setText(QStringLiteral("新路径"));
                         b->Combo15->setCurrentIndex(0);
                         click(b->Command20[1]);
                     }),
        budgetPathSteps(),
        deleting(
            budgetPathDelete(QStringLiteral("删除调整审批路径"),
                             {QStringLiteral("DELETE FROM 预算调整审批路径设置 WHERE ID = 1")})),
        deleting(budgetPathDelete(QStringLiteral("删除调整审批路径 renumbered"),
                                  {QStringLiteral("UPDATE 预算调整审批路径设置 SET 审批路径编号 = "
                                                  "'A9' WHERE ID = 1")})),
        budgetFormula(),
        budgetSystem(QStringLiteral("保存科目顺序"), 1,
                     [](QWidget* w) {
                         auto* b = as<Budget>(w);
                         // Picks subject row 1, moves it with Command27[1] and saves the order
                         // with Command28.
                         clickRow(b->MSFlexGrid2, 1);
                         click(b->Command27[1]);
                         click(b->Command28);
                     }),
        deleting(budgetSystem(QStringLiteral("删除审核环节"), 3,
                              [](QWidget* w) {
                                  auto* b = as<Budget>(w);
                                  // Picks step 1 and deletes it, which asks the question given
                                  // below.
                                  clickRow(b->MSFlexGrid4, 1);
                                  click(b->Command34);
                              },
                              {QStringLiteral("是否要删除 1 财务部的设置？")})),
        deleting(
            renumbered(budgetSystemDelete(),
                       QStringLiteral("UPDATE 预算体系索引 SET 体系编号 = 'S9' WHERE ID = 1"))),
        deleting(budgetSubject(QStringLiteral("删除项目"), &Budget::Command8)),
        deleting(renumbered(
            budgetSubject(QStringLiteral("删除项目 renumbered"), &Budget::Command8),
            QStringLiteral("UPDATE 预算体系明细表 SET 明细科目代号 = '6009' WHERE ID = 1"))),
        renumbered(budgetSubject(QStringLiteral("终止项目 renumbered"), &Budget::Command9),
                   QStringLiteral("UPDATE 预算体系明细表 SET 明细科目代号 = '6009' WHERE ID = 1")),
        deleting(adjustmentCategory()),
    };
}

}  // namespace testsupport
