#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>

#include "suite.h"

#include "approvals/bonus_flows.h"
#include "approvals/expense_claim_paths.h"
#include "approvals/signoff_flows.h"
#include "budget/budget_window.h"
#include "budget_fixtures.h"
#include "contract_fixtures.h"
#include "contracts/contract_types.h"
#include "document_fixtures.h"
#include "documents/default_route.h"
#include "documents/document_catalogue.h"
#include "editor_tables.h"
#include "fixture_db.h"
#include "platform/flex_grid.h"
#include "platform/list_helpers.h"
#include "platform/tree_view.h"
#include "seals/urgency_levels.h"
#include "signoff_fixtures.h"
#include "window_rows.h"
#include "window_test.h"

using testsupport::as;
using testsupport::click;
using testsupport::clickRow;
using testsupport::columnText;
using testsupport::FixtureDb;

// A window lists an order of rows; another console then changes that order (a move of its
// own, a new row, a conversion). What the window then writes of the order it listed (a move,
// "OK", 保存序号, a new row put in its place or after the others, a row saved with the number of
// its place or with the number the window put into its box, the numbers a delete lowers) is
// refused as a whole: the window says so, the other console's order stands and the window lists
// it afresh. A number the window put into a box from its list and the user left as it is counts
// as the list's; one the user typed is the user's own and is written as typed, stale list or not.
// A check the window makes against its list before a write (a post the route holds, a department
// one flow holds) is made in the table when the write comes.
namespace {

struct StaleOrder {
    QString name;
    std::function<void(FixtureDb&)> fixture;
    // Opens the window on the list, as the user does.
    std::function<QWidget*()> open;
    // The other console's change, once the window has read its list; made while the question,
    // when there is one, is up.
    QStringList meanwhile;
    // What the user does that writes the order.
    std::function<void(QWidget*)> act;
    // The question the act asks, answered 是.
    QString question = {};
    // What the window says of the changed list; nothing for an act the changed list does not
    // stop, or one refused in a panel of the window.
    QString message;
    // "ID:number" of the list's rows by ID: as the other console left them.
    QString steps;
    QString stepsAfter;
    // The list as the window shows it in the end.
    std::function<QString(QWidget*)> shown;
    QString shownAfter;
};

// ---- 奖金类审批流程设置: steps 10, 11 and 12 of flow JL-000001; 12 moved above 11 ----

StaleOrder bonusSteps(const QString& name, int row, std::function<void(QWidget*)> act,
                      const QString& question = {}) {
    using W = frm奖金类审批流程设置;
    return {
        .name = QStringLiteral("奖金类审批流程设置 ") + name,
        .fixture =
            [](FixtureDb& db) {
                db.addOrganization();
                db.exec(QStringLiteral("INSERT INTO 奖金类审批流程设置 (ID, 编号, 提交部门, "
                                       "流水号) VALUES (1, ?, NULL, 1)"),
                        {W::FlowNumber(1)});
                db.exec(QStringLiteral("INSERT INTO 奖金类审批流程详细 (ID, 编号, 序, 部门, 岗位) "
                                       "VALUES (10, ?, 1, '01', 'P01'), (11, ?, 2, '0101', "
                                       "'P02'), (12, ?, 3, '0101', 'P03')"),
                        {W::FlowNumber(1), W::FlowNumber(1), W::FlowNumber(1)});
            },
        .open =
            [row] {
                auto* w = testsupport::openFromMenu<W>(QStringLiteral("奖金类审批流程设置"),
                                                       {1400, 1000});
                clickRow(w->MSFlexGrid1, 1);
                clickRow(w->MSFlexGrid2, row);
                return w;
            },
        .meanwhile = {QStringLiteral(
            "UPDATE 奖金类审批流程详细 SET 序 = 5 - 序 WHERE ID IN (11, 12)")},
        .act = std::move(act),
        .question = question,
        .message = QStringLiteral("审批环节已被修改，列表将重新读取"),
        .steps = QStringLiteral("SELECT ID, 序 FROM 奖金类审批流程详细 ORDER BY ID"),
        .stepsAfter = QStringLiteral("10:1 11:3 12:2"),
        .shown = [](QWidget* w) { return columnText(as<W>(w)->MSFlexGrid2, 4); },
        .shownAfter = QStringLiteral("10 12 11"),
    };
}

StaleOrder bonusMove() {
    return bonusSteps(QStringLiteral("下移"), 1,
                      [](QWidget* w) { click(as<frm奖金类审批流程设置>(w)->Command8[0]); });
}

// The step is deleted only while it holds the number it was listed with: the numbers after it
// are lowered from that one.
StaleOrder bonusDelete() {
    return bonusSteps(
        QStringLiteral("删除"), 2,
        [](QWidget* w) { click(as<frm奖金类审批流程设置>(w)->Command3); },
        QStringLiteral("确认要删除第 2 个审批环节？"));
}

// Steps 11 and 12 deleted meanwhile: the new step is numbered after the steps listed, and so only
// while they stand as listed.
StaleOrder bonusNewStep() {
    using W = frm奖金类审批流程设置;
    StaleOrder row = bonusSteps(QStringLiteral("新增 保存"), 1, [](QWidget* w) {
        auto* f = as<W>(w);
        click(f->Command6);
        f->Text1[0]->setText(QStringLiteral("0101 财务部"));
        f->Text1[1]->setText(QStringLiteral("P02 会计[李四]"));
        click(f->Command2);
    });
    row.meanwhile = {QStringLiteral("DELETE FROM 奖金类审批流程详细 WHERE ID IN (11, 12)")};
    row.stepsAfter = QStringLiteral("10:1");
    row.shownAfter = QStringLiteral("10");
    return row;
}

// Flows JL-000001 and JL-000002 without departments; another console gives 0101 to JL-000002
// once the window listed them. A new flow ticked with 0101 is refused when it is saved.
StaleOrder bonusDepartmentTaken() {
    using W = frm奖金类审批流程设置;
    return {
        .name = QStringLiteral("奖金类审批流程设置 新增流程 提交部门 保存"),
        .fixture =
            [](FixtureDb& db) {
                db.addOrganization();
                db.exec(QStringLiteral("INSERT INTO 奖金类审批流程设置 (ID, 编号, 提交部门, "
                                       "流水号) VALUES (1, ?, NULL, 1), (2, ?, NULL, 2)"),
                        {W::FlowNumber(1), W::FlowNumber(2)});
            },
        .open =
            [] {
                auto* w = testsupport::openFromMenu<W>(QStringLiteral("奖金类审批流程设置"),
                                                       {1400, 1000});
                click(w->Command4);
                return w;
            },
        .meanwhile = {QStringLiteral(
            "UPDATE 奖金类审批流程设置 SET 提交部门 = '|0101 财务部' WHERE ID = 2")},
        .act =
            [](QWidget* w) {
                auto* f = as<W>(w);
                f->TreeView2->setSelectedItem(f->TreeView2->Node(QStringLiteral("$0101")));
                QTest::keyClick(f->TreeView2, Qt::Key_Space);
                click(f->Command9);
            },
        .message = {},
        .steps = QStringLiteral("SELECT ID, 流水号 FROM 奖金类审批流程设置 ORDER BY ID"),
        .stepsAfter = QStringLiteral("1:1 2:2"),
        // The panel's message, whether the department stays ticked, and the flows listed.
        .shown =
            [](QWidget* w) {
                auto* f = as<W>(w);
                return QStringLiteral("%1; ticked %2; %3")
                    .arg(f->Picture2->isVisible() ? f->Label1[8]->text() : QString())
                    .arg(f->TreeView2->Node(QStringLiteral("$0101"))->Checked())
                    .arg(testsupport::gridRows(f->MSFlexGrid1, 1, 2).join(QLatin1Char(' ')));
            },
        .shownAfter = QStringLiteral("0101 财务部已经在JL-000002提交部门之中，不能重复; ticked 0; "
                                     "JL-000001| JL-000002|0101 财务部"),
    };
}

// ---- 报销审批路径设置: steps 1, 2 and 3 of path A1 (P01 to P03) ----

// The user picks 财务部 in the department drop-down: its first post, P02 会计, is taken.
void pickFinance(frm报销审批路径设置* w) {
    testsupport::openDropDown(w->Command1);
    platform::TreeNode* finance = w->TreeView1->Node(QStringLiteral("$0101"));
    finance->EnsureVisible();
    testsupport::clickOnScreen(w->TreeView1->viewport(),
                               w->TreeView1->visualItemRect(finance).center());
}

// The window lists the steps and `prepare` does in it what the user does before the act; another
// console then exchanges the numbers of steps 2 and 3.
StaleOrder claimSteps(const QString& name, std::function<void(frm报销审批路径设置*)> prepare,
                      std::function<void(QWidget*)> act) {
    using W = frm报销审批路径设置;
    return {
        .name = QStringLiteral("报销审批路径设置 ") + name,
        .fixture =
            [](FixtureDb& db) {
                db.addOrganization();
                db.exec(QStringLiteral(
                    "INSERT INTO 报销审批路径设置 (ID, 审批路径代号, 审批路径名称, "
                    "报销部门类别代号, 报销类别, 金额下限, 金额上限, 本部门主管审批) VALUES "
                    "(1, 'A1', '路径1', '01', '办公费用', 0, 5000, 0)"));
                db.exec(QStringLiteral(
                    "INSERT INTO 报销审批路径 (ID, 报销审批ID, 审批环节序号, 部门代号, 岗位代号) "
                    "VALUES (1, 1, 1, '01', 'P01'), (2, 1, 2, '0101', 'P02'), (3, 1, 3, '0101', "
                    "'P03')"));
            },
        .open =
            [prepare] {
                auto* w = testsupport::openFromMenu<W>(QStringLiteral("报销审批路径设置"));
                prepare(w);
                return w;
            },
        .meanwhile = {QStringLiteral(
            "UPDATE 报销审批路径 SET 审批环节序号 = 5 - 审批环节序号 WHERE ID IN (2, 3)")},
        .act = std::move(act),
        .message = QStringLiteral("审批环节已被修改，列表将重新读取"),
        .steps = QStringLiteral("SELECT ID, 审批环节序号 FROM 报销审批路径 ORDER BY ID"),
        .stepsAfter = QStringLiteral("1:1 2:3 3:2"),
        .shown = [](QWidget* w) { return columnText(as<W>(w)->MSFlexGrid2, 5); },
        .shownAfter = QStringLiteral("1 3 2"),
    };
}

void claimSave(QWidget* w) {
    click(as<frm报销审批路径设置>(w)->comSSave);
}

// Step 3 edited with the number it was listed with in the box: that number is written only
// while the step still holds it. A number the user typed is written as typed.
StaleOrder claimEdit(const QString& typed) {
    StaleOrder row = claimSteps(
        typed.isEmpty() ? QStringLiteral("确定") : QStringLiteral("确定 环节序号 ") + typed,
        [typed](frm报销审批路径设置* w) {
            clickRow(w->MSFlexGrid2, 3);
            w->Text3->setText(QStringLiteral("复核"));
            if (!typed.isEmpty()) {
                w->txtLinkNumber->setText(typed);
            }
        },
        claimSave);
    if (!typed.isEmpty()) {
        row.message = {};
        row.stepsAfter = QStringLiteral("1:1 2:3 3:") + typed;
        row.shownAfter = QStringLiteral("1 2 3");
    }
    return row;
}

// A new step with the number proposed after the listed ones, while another console adds step 4:
// written only while the list stands as listed. A number the user typed is written as typed.
StaleOrder claimNewStep(const QString& typed) {
    StaleOrder row = claimSteps(
        typed.isEmpty() ? QStringLiteral("新增 确定")
                        : QStringLiteral("新增 确定 环节序号 ") + typed,
        [typed](frm报销审批路径设置* w) {
            click(w->comSAdd);
            pickFinance(w);
            if (!typed.isEmpty()) {
                w->txtLinkNumber->setText(typed);
            }
        },
        claimSave);
    row.meanwhile = {
        QStringLiteral("INSERT INTO 报销审批路径 (ID, 报销审批ID, 审批环节序号, "
                       "部门代号, 岗位代号) VALUES (4, 1, 4, '0101', 'P03')")};
    if (typed.isEmpty()) {
        row.stepsAfter = QStringLiteral("1:1 2:2 3:3 4:4");
        row.shownAfter = QStringLiteral("1 2 3 4");
    } else {
        row.message = {};
        row.stepsAfter = QStringLiteral("1:1 2:2 3:3 4:4 5:") + typed;
        row.shownAfter = QStringLiteral("1 2 3 5");
    }
    return row;
}

// Step 2 is deleted, and the numbers after it lowered, only while it holds the number it was
// listed with; renumbered, it is there still, and the window says the list changed.
StaleOrder claimDelete() {
    StaleOrder row = claimSteps(
        QStringLiteral("删除"), [](frm报销审批路径设置* w) { clickRow(w->MSFlexGrid2, 2); },
        [](QWidget* w) { click(as<frm报销审批路径设置>(w)->comSDel); });
    row.question = QStringLiteral("是否要删除  环节=2的信息？");
    return row;
}

// ---- 签报流程设置: nodes 1, 2 and 3 of flow F; 3 moved above 2 ----

StaleOrder signoffNodes(const QString& name, std::function<void(QWidget*)> act) {
    return {
        .name = QStringLiteral("签报流程设置 ") + name,
        .fixture =
            [](FixtureDb& db) {
                testsupport::signoffFlowF(db, {"P01", "P02", "P03"});
            },
        .open = testsupport::openSignoffFlowF,
        .meanwhile = {QStringLiteral("UPDATE 签报流程设置 SET 顺序 = 5 - 顺序 WHERE ID IN (2, 3)")},
        .act = std::move(act),
        .message = QStringLiteral("流转节点已被修改，列表将重新读取"),
        .steps = QStringLiteral("SELECT ID, 顺序 FROM 签报流程设置 ORDER BY ID"),
        .stepsAfter = QStringLiteral("1:1 2:3 3:2"),
        .shown = testsupport::listedNodes,
        .shownAfter = QStringLiteral("1 3 2"),
    };
}

StaleOrder signoffOk() {
    return signoffNodes(QStringLiteral("↓ OK"), [](QWidget* w) {
        auto* f = as<frm签报流程设置>(w);
        f->List2->setCurrentRow(0);
        click(f->Command4);
        click(f->Command10);
    });
}

// Node 2, picked as the user does, is deleted only while it holds the number it was listed with.
StaleOrder signoffDelete() {
    return signoffNodes(QStringLiteral("删除"), [](QWidget* w) {
        testsupport::clickListItem(as<frm签报流程设置>(w)->List2, 1);
        click(as<frm签报流程设置>(w)->Command2);
    });
}

// ---- 预算计划体系设置: subjects 6001, 600101 and 660201 of S1; 660201 moved above 600101 ----

using Budget = Frm预算计划体系设置;

StaleOrder budgetSubjects(const QString& name, std::function<void(QWidget*)> act) {
    return {
        .name = QStringLiteral("预算计划体系设置 ") + name,
        .fixture =
            [](FixtureDb& db) {
                testsupport::budgetSystemS1(db);
                db.exec(QStringLiteral(
                    "INSERT INTO 预算体系明细表 (ID, 体系ID, 序, 明细科目代号, 科目名称, "
                    "是否有公式) VALUES (1, 1, 1, '6001', '收入', 0), (2, 1, 2, '600101', "
                    "'物业费', 0), (3, 1, 3, '660201', '其他', 0)"));
            },
        .open =
            [] {
                QWidget* w = testsupport::openBudgetTab(1)();
                clickRow(as<Budget>(w)->MSFlexGrid2, 1);
                return w;
            },
        .meanwhile = {QStringLiteral("UPDATE 预算体系明细表 SET 序 = 5 - 序 WHERE ID IN (2, 3)")},
        .act = std::move(act),
        .message = QStringLiteral("预算科目已被修改，列表将重新读取"),
        .steps = QStringLiteral("SELECT ID, 序 FROM 预算体系明细表 ORDER BY ID"),
        .stepsAfter = QStringLiteral("1:1 2:3 3:2"),
        .shown = [](QWidget* w) { return columnText(as<Budget>(w)->MSFlexGrid2, 1); },
        .shownAfter = QStringLiteral("6001 660201 600101"),
    };
}

StaleOrder budgetSaveOrder() {
    return budgetSubjects(QStringLiteral("↓ 保存序号"), [](QWidget* w) {
        click(as<Budget>(w)->Command27[1]);
        click(as<Budget>(w)->Command28);
    });
}

// The new subject is stored with the order or not at all.
StaleOrder budgetNewSubject() {
    return budgetSubjects(QStringLiteral("新增 确定"), [](QWidget* w) {
        auto* b = as<Budget>(w);
        click(b->Command12);
        b->Combo3->setEditText(QStringLiteral("6602"));
        b->Combo4->setEditText(QStringLiteral("管理费用"));
        click(b->Command10);
    });
}

// ---- 文件紧急程度及处理时限设置: levels 1 to 3 ----

void addThreeLevels(FixtureDb& db) {
    db.exec(
        QStringLiteral("INSERT INTO XZ紧急程度 (ID, 序, 紧急程度, 时限) VALUES "
                       "(1, 1, '特急', 8), (2, 2, '加急', 8), (3, 3, '普通', 8)"));
}

QWidget* openLevelsOn(int row) {
    auto* w = testsupport::openFromMenu<frm文件紧急程度及处理时限设置>(
        QStringLiteral("文件紧急程度及处理时限设置"));
    testsupport::clickCell(w->MSFlexGrid1, row, 2);
    return w;
}

// ---- 文件紧急程度及处理时限设置: levels 1 to 3, listed with the level of `row` shown ----

StaleOrder urgencyLevels(const QString& name, int row) {
    StaleOrder levels;
    levels.name = QStringLiteral("文件紧急程度及处理时限设置 ") + name;
    levels.fixture = addThreeLevels;
    levels.open = [row] { return openLevelsOn(row); };
    levels.message = QStringLiteral("该紧急程度已不存在或已被修改，列表将重新读取");
    levels.steps = QStringLiteral("SELECT ID, 序 FROM XZ紧急程度 ORDER BY ID");
    levels.shown = [](QWidget* w) {
        return columnText(as<frm文件紧急程度及处理时限设置>(w)->MSFlexGrid1, 1);
    };
    return levels;
}

// 普通 moved above 加急 meanwhile.
constexpr auto kNormalAboveUrgent = "UPDATE XZ紧急程度 SET 序 = 5 - 序 WHERE ID IN (2, 3)";

StaleOrder urgencyDelete() {
    StaleOrder row = urgencyLevels(QStringLiteral("删除"), 1);
    row.meanwhile = {QString::fromUtf8(kNormalAboveUrgent)};
    row.act = [](QWidget* w) { click(as<frm文件紧急程度及处理时限设置>(w)->Command5); };
    row.question = QStringLiteral("是否要删除特急?");
    row.stepsAfter = QStringLiteral("1:1 2:3 3:2");
    row.shownAfter = QStringLiteral("特急 普通 加急");
    return row;
}

// 加急 moved above 特急 meanwhile; 普通 moved up.
StaleOrder urgencyMove() {
    StaleOrder row = urgencyLevels(QStringLiteral("上移"), 3);
    row.meanwhile = {QStringLiteral("UPDATE XZ紧急程度 SET 序 = 3 - 序 WHERE ID IN (1, 2)")};
    row.act = [](QWidget* w) { click(as<frm文件紧急程度及处理时限设置>(w)->Command8[0]); };
    row.stepsAfter = QStringLiteral("1:2 2:1 3:3");
    row.shownAfter = QStringLiteral("加急 特急 普通");
    return row;
}

// 保存 on 加急 writes the number of its row only while 加急 holds the number it was listed with.
StaleOrder urgencySave() {
    StaleOrder row = urgencyLevels(QStringLiteral("保存"), 2);
    row.meanwhile = {QString::fromUtf8(kNormalAboveUrgent)};
    row.act = [](QWidget* w) {
        auto* levels = as<frm文件紧急程度及处理时限设置>(w);
        levels->Text1->setText(QStringLiteral("4"));
        click(levels->Command4);
    };
    row.stepsAfter = QStringLiteral("1:1 2:3 3:2");
    row.shownAfter = QStringLiteral("特急 普通 加急");
    return row;
}

// A new level takes the number after the listed ones, which the level another console added
// holds now.
StaleOrder urgencyAdd() {
    StaleOrder row = urgencyLevels(QStringLiteral("添加"), 1);
    row.meanwhile = {
        QStringLiteral("INSERT INTO XZ紧急程度 (ID, 序, 紧急程度, 时限) VALUES (4, 4, '平件', 8)")};
    row.act = [](QWidget* w) {
        auto* levels = as<frm文件紧急程度及处理时限设置>(w);
        click(levels->Command3);
        levels->Text1->setText(QStringLiteral("缓件"));
        click(levels->Command4);
    };
    row.stepsAfter = QStringLiteral("1:1 2:2 3:3 4:4");
    row.shownAfter = QStringLiteral("特急 加急 普通 平件");
    return row;
}

// ---- 文件默认流转路径设置: steps 1 to 4 of D1 (P01 to P04); P03 moved above P02 ----

StaleOrder documentRoute(const QString& name, std::function<void(QWidget*)> act) {
    using W = frmXZ文件默认流转路径设置;
    return {
        .name = QStringLiteral("文件默认流转路径设置 ") + name,
        .fixture = testsupport::documentRouteFixture,
        .open =
            [] {
                QWidget* w = testsupport::openDocumentRoute();
                clickRow(as<W>(w)->MSFlexGrid2, 2);
                return w;
            },
        .meanwhile = {QStringLiteral("UPDATE XZ文件默认流转路径设置 SET 环节序号 = 5 - 环节序号 "
                                     "WHERE ID IN (2, 3)")},
        .act = std::move(act),
        .message = QStringLiteral("该流转环节已不存在或已被修改，列表将重新读取"),
        .steps = QStringLiteral("SELECT ID, 环节序号 FROM XZ文件默认流转路径设置 ORDER BY ID"),
        .stepsAfter = QStringLiteral("1:1 2:3 3:2 4:4"),
        .shown = [](QWidget* w) { return columnText(as<W>(w)->MSFlexGrid2, 5); },
        .shownAfter = QStringLiteral("1 3 2 4"),
    };
}

// P02 and the neighbour the list showed below it exchange their numbers only while both hold
// the ones they were listed with.
StaleOrder documentRouteMove() {
    return documentRoute(QStringLiteral("下移"),
                         [](QWidget* w) { click(as<frmXZ文件默认流转路径设置>(w)->Command32[1]); });
}

// The numbers after P02 are lowered from the one it was listed with, or not at all.
StaleOrder documentRouteDelete() {
    return documentRoute(QStringLiteral("删除"),
                         [](QWidget* w) { click(as<frmXZ文件默认流转路径设置>(w)->Command8); });
}

// The number box shows the number P02 was listed with, and 保存 writes it with the step's
// other values: only while P02 still holds it.
StaleOrder documentRouteSave() {
    return documentRoute(QStringLiteral("保存"), [](QWidget* w) {
        auto* route = as<frmXZ文件默认流转路径设置>(w);
        click(route->Check2);
        click(route->Command9);
    });
}

// 新增 proposes the number after the listed steps, 5; 保存 writes the new step so numbered only
// while the list stands as listed.
StaleOrder documentRouteAdd() {
    StaleOrder row = documentRoute(QStringLiteral("新增"), [](QWidget* w) {
        auto* route = as<frmXZ文件默认流转路径设置>(w);
        click(route->Command6);
        testsupport::pickRoutePost(route, QStringLiteral("0102"), QStringLiteral("P06"));
        click(route->Command9);
    });
    row.fixture = [](FixtureDb& db) {
        testsupport::documentRouteFixture(db);
        testsupport::addPostP06(db);
    };
    return row;
}

// ---- 合同类型设置: the route of HT01, steps 1 to 3 (P01 to P03) ----

// P03 moved above P02 meanwhile.
constexpr auto kP03AboveP02 =
    "UPDATE 合同类型流转路径设置 SET 环节序号 = 5 - 环节序号 WHERE ID IN (2, 3)";
// Another console's step 4, at post P04.
constexpr auto kContractStepFour =
    "INSERT INTO 合同类型流转路径设置 (ID, 合同类型编号, 部门编号, 岗位编号, 决策权, 环节序号) "
    "VALUES (4, 'HT01', '0101', 'P04', 0, 4)";

// The route listed with step `row` shown; posts P04 and P05 of 0101 are on no step.
StaleOrder contractRoute(const QString& name, int row, const char* meanwhile,
                         std::function<void(QWidget*)> act) {
    using W = frm合同类型设置;
    return {
        .name = QStringLiteral("合同类型设置 流转路径 ") + name,
        .fixture =
            [](FixtureDb& db) {
                testsupport::contractTypeHT01(db);
                db.exec(QStringLiteral(
                    "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号) "
                    "VALUES ('P04', '主管', '0101', 'B'), ('P05', '助理', '0101', 'B')"));
                db.exec(QStringLiteral(
                    "INSERT INTO 合同类型流转路径设置 (ID, 合同类型编号, 部门编号, 岗位编号, "
                    "决策权, 环节序号) VALUES (1, 'HT01', '01', 'P01', 0, 1), (2, 'HT01', "
                    "'0101', 'P02', 0, 2), (3, 'HT01', '0101', 'P03', 0, 3)"));
            },
        .open =
            [row] {
                auto* w = testsupport::openFromMenu<W>(QStringLiteral("合同类型设置"));
                clickRow(w->MSFlexGrid2, row);
                return w;
            },
        .meanwhile = {QString::fromUtf8(meanwhile)},
        .act = std::move(act),
        .message = QStringLiteral("该流转环节已不存在或已被修改，列表将重新读取"),
        .steps = QStringLiteral("SELECT ID, 环节序号 FROM 合同类型流转路径设置 ORDER BY ID"),
        .stepsAfter = QStringLiteral("1:1 2:3 3:2"),
        .shown = [](QWidget* w) { return columnText(as<W>(w)->MSFlexGrid2, 5); },
        .shownAfter = QStringLiteral("1 3 2"),
    };
}

// P01 takes 2 and its neighbour, listed with 2, takes 1: only while both hold what they were
// listed with.
StaleOrder contractRouteMove() {
    return contractRoute(QStringLiteral("下移"), 1, kP03AboveP02,
                         [](QWidget* w) { click(as<frm合同类型设置>(w)->Command32[1]); });
}

// P02 is deleted only while it holds the number it was listed with: the numbers after it are
// lowered from that one.
StaleOrder contractRouteDelete() {
    return contractRoute(QStringLiteral("删除"), 2, kP03AboveP02,
                         [](QWidget* w) { click(as<frm合同类型设置>(w)->Command8); });
}

// P02's 决策权 changed and saved; its number as the box shows it, the one it was listed with, or
// one the user typed.
StaleOrder contractRouteSave(const QString& typed) {
    StaleOrder row = contractRoute(typed.isEmpty() ? QStringLiteral("保存, 环节序号 as listed")
                                                   : QStringLiteral("保存, 环节序号 typed"),
                                   2, kP03AboveP02, [typed](QWidget* w) {
                                       auto* c = as<frm合同类型设置>(w);
                                       click(c->Check2);
                                       if (!typed.isEmpty()) {
                                           c->Text14->setText(typed);
                                       }
                                       click(c->Command9);
                                   });
    if (!typed.isEmpty()) {
        // Beside P03, as the user asked; the list keeps its rows until it is read again.
        row.message.clear();
        row.stepsAfter = QStringLiteral("1:1 2:1 3:2");
        row.shownAfter = QStringLiteral("1 2 3");
    }
    return row;
}

// A new step at P05 after another console's step 4: with the number the box proposes, the count
// of listed steps + 1, which step 4 holds now; or with one the user typed.
StaleOrder contractRouteAdd(const QString& typed) {
    StaleOrder row = contractRoute(typed.isEmpty() ? QStringLiteral("新增, 环节序号 as proposed")
                                                   : QStringLiteral("新增, 环节序号 typed"),
                                   1, kContractStepFour, [typed](QWidget* w) {
                                       auto* c = as<frm合同类型设置>(w);
                                       click(c->Command6);
                                       c->Text13->setText(QStringLiteral("0101 财务部"));
                                       c->Combo5->setEditText(QStringLiteral("P05 助理 []"));
                                       if (!typed.isEmpty()) {
                                           c->Text14->setText(typed);
                                       }
                                       click(c->Command9);
                                   });
    row.stepsAfter = QStringLiteral("1:1 2:2 3:3 4:4");
    row.shownAfter = QStringLiteral("1 2 3 4");
    if (!typed.isEmpty()) {
        row.message.clear();
        row.stepsAfter += QStringLiteral(" 5:") + typed;
        row.shownAfter = QStringLiteral("1 2 3 5");
    }
    return row;
}

// The post another console put on the route is refused, though the list does not show it yet;
// the new step is still being entered.
StaleOrder contractRouteListedPost() {
    StaleOrder row = contractRoute(QStringLiteral("新增 of a post added meanwhile"), 1,
                                   kContractStepFour, [](QWidget* w) {
                                       auto* c = as<frm合同类型设置>(w);
                                       click(c->Command6);
                                       c->Text13->setText(QStringLiteral("0101 财务部"));
                                       c->Combo5->setEditText(QStringLiteral("p04 主管 []"));
                                       c->Text14->setText(QStringLiteral("5"));
                                       click(c->Command9);
                                   });
    row.message = QStringLiteral("此岗位信息已存在！");
    row.stepsAfter = QStringLiteral("1:1 2:2 3:3 4:4");
    row.shownAfter = QStringLiteral("1 2 3");
    return row;
}

// ---- 预算计划体系设置: system S1's plan steps 1 to 3 (P01 to P03) ----

// A new step after another console's step 4: the number the window proposed follows the list.
StaleOrder budgetNewPlanStep() {
    return {
        .name = QStringLiteral("预算计划体系设置 审核环节 新增 确定"),
        .fixture =
            [](FixtureDb& db) {
                testsupport::budgetSystemS1(db);
                db.exec(QStringLiteral(
                    "INSERT INTO 预算审核路径设置 (ID, 体系ID, 环节序号, 部门编号, 岗位编号) "
                    "VALUES (1, 1, 1, '01', 'P01'), (2, 1, 2, '0101', 'P02'), (3, 1, 3, "
                    "'0101', 'P03')"));
            },
        .open = testsupport::openBudgetTab(3),
        .meanwhile = {QStringLiteral("INSERT INTO 预算审核路径设置 (ID, 体系ID, 环节序号, "
                                     "部门编号, 岗位编号) VALUES (4, 1, 4, '01', 'P01')")},
        .act =
            [](QWidget* w) {
                auto* b = as<Budget>(w);
                click(b->Command33);
                b->Combo10->setCurrentIndex(b->Combo10->findText(QStringLiteral("0101 财务部")));
                b->Combo11->setCurrentIndex(b->Combo11->findText(QStringLiteral("P03 出纳")));
                click(b->Command35);
            },
        .message = QStringLiteral("审批环节已被删除或修改，列表将重新读取"),
        .steps = QStringLiteral("SELECT ID, 环节序号 FROM 预算审核路径设置 ORDER BY ID"),
        .stepsAfter = QStringLiteral("1:1 2:2 3:3 4:4"),
        .shown =
            [](QWidget* w) {
                const platform::FlexGrid* grid = as<Budget>(w)->MSFlexGrid4;
                return columnText(grid, grid->Cols() - 1);
            },
        .shownAfter = QStringLiteral("1 2 3 4"),
    };
}

// ---- 预算计划体系设置: the steps 1 to 3 of adjustment path A1 (P01 to P03), `row` shown ----

StaleOrder adjustmentSteps(const QString& name, int row, const QString& meanwhile,
                           std::function<void(QWidget*)> act, const QString& question = {}) {
    return {
        .name = QStringLiteral("预算计划体系设置 调整审批环节 ") + name,
        .fixture =
            [](FixtureDb& db) {
                testsupport::budgetSystemS1(db);
                db.exec(QStringLiteral(
                    "INSERT INTO 预算调整审批路径设置 (ID, 审批路径编号, 审批路径名称, 上限, "
                    "下限, 设置日期, 体系编号, 科目类别) VALUES (1, 'A1', '路径一', 100, 0, "
                    "'2026-01-01', 'S1', '全部科目')"));
                db.exec(QStringLiteral(
                    "INSERT INTO 预算调整审批路径 (ID, 审批路径编号, 审批序号, 部门编号, "
                    "岗位编号) VALUES (1, 'A1', 1, '01', 'P01'), (2, 'A1', 2, '0101', 'P02'), "
                    "(3, 'A1', 3, '0101', 'P03')"));
            },
        .open =
            [row] {
                QWidget* w = testsupport::openBudgetTab(4)();
                clickRow(as<Budget>(w)->MSFlexGrid5, row);
                return w;
            },
        .meanwhile = {meanwhile},
        .act = std::move(act),
        .question = question,
        .message = QStringLiteral("审批环节已被修改，列表将重新读取"),
        .steps = QStringLiteral("SELECT ID, 审批序号 FROM 预算调整审批路径 ORDER BY ID"),
        .stepsAfter = {},
        .shown = [](QWidget* w) { return columnText(as<Budget>(w)->MSFlexGrid5, 5); },
        .shownAfter = {},
    };
}

// P02 is deleted only while it holds the number it was listed with.
StaleOrder adjustmentStepDelete() {
    StaleOrder row = adjustmentSteps(
        QStringLiteral("删除"), 2,
        QStringLiteral("UPDATE 预算调整审批路径 SET 审批序号 = 5 - 审批序号 WHERE ID IN (2, 3)"),
        [](QWidget* w) { click(as<Budget>(w)->Command25[2]); },
        QStringLiteral("确认要删除第2审批环节?"));
    row.stepsAfter = QStringLiteral("1:1 2:3 3:2");
    row.shownAfter = QStringLiteral("1 3 2");
    return row;
}

// A new step after another console's step 4: the number the window proposed follows the list.
StaleOrder adjustmentStepAdd() {
    StaleOrder row = adjustmentSteps(
        QStringLiteral("新增 保存"), 2,
        QStringLiteral("INSERT INTO 预算调整审批路径 (ID, 审批路径编号, 审批序号, 部门编号, "
                       "岗位编号) VALUES (4, 'A1', 4, '01', 'P01')"),
        [](QWidget* w) {
            auto* b = as<Budget>(w);
            click(b->Command25[0]);
            // The posts of 0101 are listed since its step was shown.
            b->Text8[1]->setText(QStringLiteral("0101 财务部"));
            b->Text8[1]->setProperty("Tag", QStringLiteral("0101"));
            b->Combo16->setCurrentIndex(platform::FindItemValue(b->Combo16, QStringLiteral("P03")));
            click(b->Command25[1]);
        });
    row.stepsAfter = QStringLiteral("1:1 2:2 3:3 4:4");
    row.shownAfter = QStringLiteral("1 2 3 4");
    return row;
}

// ---- 文件类型及名称设置: the single-level route of A2, converted and reordered meanwhile ----

StaleOrder catalogueToMultiLevel() {
    using W = FrmXZ文件类型及名称设置;
    return {
        .name = QStringLiteral("文件类型及名称设置 流程类型 改多级"),
        .fixture =
            [](FixtureDb& db) {
                testsupport::documentCatalogueFixture(db);
                db.exec(QStringLiteral(
                    "UPDATE XZ文件名称 SET 流程类型 = '单级' WHERE 文件编号 = 'A2'"));
                db.exec(QStringLiteral(
                    "INSERT INTO XZ文件默认流转路径设置 (ID, 文件编号, 部门编号, 岗位编号, "
                    "环节序号, 单级流转, 需要回复) VALUES (1, 'A2', '01', 'P01', 0, 0, 0), "
                    "(2, 'A2', '0101', 'P02', 0, 0, 0), (3, 'A2', '0101', 'P03', 0, 0, 0)"));
            },
        .open = testsupport::openCatalogueOnA2,
        .meanwhile = {QStringLiteral(
                          "UPDATE XZ文件名称 SET 流程类型 = '多级' WHERE 文件编号 = 'A2'"),
                      QStringLiteral("UPDATE XZ文件默认流转路径设置 SET 环节序号 = CASE ID "
                                     "WHEN 1 THEN 2 WHEN 2 THEN 1 ELSE 3 END")},
        .act = [](QWidget* w) { as<W>(w)->Option1[0]->click(); },
        .question = QStringLiteral("已经设置了单级流转的流转环节，是否要改成多级流转？"),
        .message = QStringLiteral("流转环节已被他人修改，请重新选择流程类型"),
        .steps = QStringLiteral("SELECT ID, 环节序号 FROM XZ文件默认流转路径设置 ORDER BY ID"),
        .stepsAfter = QStringLiteral("1:2 2:1 3:3"),
        // The level goes back to the one shown, and the route window does not open.
        .shown =
            [](QWidget* w) {
                return QStringLiteral("%1 %2").arg(
                    as<W>(w)->Option1[1]->isChecked() ? QStringLiteral("单级")
                                                      : QStringLiteral("多级"),
                    platform::forms::existing<frmXZ文件默认流转路径设置>() == nullptr
                        ? QStringLiteral("no route window")
                        : QStringLiteral("route window"));
            },
        .shownAfter = QStringLiteral("单级 no route window"),
    };
}

const QList<StaleOrder>& staleOrders() {
    static const QList<StaleOrder> all{
        bonusMove(),
        bonusDelete(),
        bonusNewStep(),
        bonusDepartmentTaken(),
        claimEdit({}),
        claimEdit(QStringLiteral("5")),
        claimNewStep({}),
        claimNewStep(QStringLiteral("7")),
        claimDelete(),
        signoffOk(),
        signoffDelete(),
        budgetSaveOrder(),
        budgetNewSubject(),
        urgencyDelete(),
        urgencyMove(),
        urgencySave(),
        urgencyAdd(),
        catalogueToMultiLevel(),
        documentRouteMove(),
        documentRouteDelete(),
        documentRouteSave(),
        documentRouteAdd(),
        contractRouteMove(),
        contractRouteDelete(),
        contractRouteSave({}),
        contractRouteSave(QStringLiteral("1")),
        contractRouteAdd({}),
        contractRouteAdd(QStringLiteral("2")),
        contractRouteListedPost(),
        budgetNewPlanStep(),
        adjustmentStepDelete(),
        adjustmentStepAdd(),
    };
    return all;
}

}  // namespace

class TestStaleOrder : public testsupport::WindowRowSuite {
    Q_OBJECT

private slots:
    void theOtherConsolesOrderStands_data() { testsupport::addCaseRows(staleOrders()); }
    void theOtherConsolesOrderStands() {
        QFETCH(int, index);
        const StaleOrder& row = staleOrders()[index];
        testsupport::RowWindow opened(db(), row);
        QWidget* w = opened.window();
        QVERIFY(w != nullptr);
        const auto otherConsole = [this, &row] {
            for (const QString& sql : row.meanwhile) {
                db().exec(sql);
            }
        };
        QList<testsupport::Box> boxes;
        if (row.question.isEmpty()) {
            otherConsole();
        } else {
            boxes << testsupport::Box{row.question, ui::Answer::Yes, otherConsole};
        }
        if (!row.message.isEmpty()) {
            boxes << testsupport::Box{row.message};
        }
        opened.act(boxes, [&] { row.act(w); });
        if (QTest::currentTestFailed()) {
            return;
        }
        QCOMPARE(testsupport::seenIn(w, row.shown, row.steps),
                 (testsupport::Seen{row.shownAfter, row.stepsAfter}));
    }
};

QELMORA_TEST_SUITE(TestStaleOrder)
#include "tst_stale_order.moc"
