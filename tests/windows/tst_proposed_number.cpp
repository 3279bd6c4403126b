#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <functional>

#include "suite.h"

#include "approvals/bonus_flows.h"
#include "approvals/expense_claim_paths.h"
#include "budget/budget_window.h"
#include "budget_fixtures.h"
#include "contract_fixtures.h"
#include "contracts/contract_types.h"
#include "document_fixtures.h"
#include "documents/default_route.h"
#include "editor_tables.h"
#include "fixture_db.h"
#include "platform/flex_grid.h"
#include "platform/form.h"
#include "platform/list_helpers.h"
#include "platform/tree_view.h"
#include "window_rows.h"
#include "window_test.h"

using testsupport::as;
using testsupport::click;
using testsupport::clickRow;
using testsupport::columnText;
using testsupport::FixtureDb;

// A window proposes the number of a new step from the list it shows; the number belongs to that
// listing. Another console adds a step once the number is proposed, and the window reads its
// list again while the step is being added: its refresh, its activation, the record the list
// belongs to picked again or another one, a refusal. The window then proposes anew, the box
// showing the number written, or the add ends; a number is never written beside the step that
// took it meanwhile.
namespace {

struct ReadDuringAdd {
    QString name;
    std::function<void(FixtureDb&)> fixture;
    // Opens the window on the list, as the user does.
    std::function<QWidget*()> open;
    // 新增, and the department and post of the new step chosen.
    std::function<void(QWidget*)> add;
    // The other console's change, once the number is proposed.
    QStringList meanwhile;
    // What reads the list again, and what the window says then, box by box; the other
    // console's change while the first box is up.
    std::function<void(QWidget*)> readAgain;
    QStringList said = {};
    QStringList meanwhileSaid = {};
    // The add button's caption, the number box and whether the step can be written; then
    // what the user does next when the add goes on.
    std::function<QString(QWidget*)> editor;
    QString editorAfter;
    std::function<void(QWidget*)> save = {};
    // "ID:number" of the list's steps by ID, in the end.
    QString steps;
    QString stepsAfter;
};

// The caption of the add button, the number box, and whether the button that writes acts.
QString editorOf(const QPushButton* add, const QLineEdit* number, const QPushButton* write) {
    return QStringLiteral("%1 [%2] %3 %4")
        .arg(add->text(), number->text(), write->text(),
             write->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"));
}

// ---- 预算计划体系设置, 审核环节: steps 1 to 3 of S1 (P01 to P03) ----

using Budget = Frm预算计划体系设置;

void budgetPlanSteps(FixtureDb& db) {
    testsupport::budgetSystemS1(db);
    db.exec(
        QStringLiteral("INSERT INTO 预算体系索引 (ID, 体系编号, 体系名称, 预算计划字, "
                       "部门类别代号, 预算类型, 预算控制, 起始日期) VALUES (2, 'S2', "
                       "'二号体系', '字', '01', '预算主表', '月度控制', '2026-01-01')"));
    db.exec(
        QStringLiteral("INSERT INTO 预算审核路径设置 (ID, 体系ID, 环节序号, 部门编号, 岗位编号) "
                       "VALUES (1, 1, 1, '01', 'P01'), (2, 1, 2, '0101', 'P02'), (3, 1, 3, "
                       "'0101', 'P03')"));
}

ReadDuringAdd planSteps(const QString& name, std::function<void(QWidget*)> readAgain,
                        const QString& editorAfter) {
    return {
        .name = QStringLiteral("预算计划体系设置 审核环节 ") + name,
        .fixture = budgetPlanSteps,
        .open = testsupport::openBudgetTab(3),
        .add =
            [](QWidget* w) {
                auto* b = as<Budget>(w);
                click(b->Command33);
                b->Combo10->setCurrentIndex(b->Combo10->findText(QStringLiteral("0101 财务部")));
                b->Combo11->setCurrentIndex(b->Combo11->findText(QStringLiteral("P03 出纳")));
            },
        .meanwhile = {QStringLiteral("INSERT INTO 预算审核路径设置 (ID, 体系ID, 环节序号, "
                                     "部门编号, 岗位编号) VALUES (4, 1, 4, '01', 'P01')")},
        .readAgain = std::move(readAgain),
        .editor =
            [](QWidget* w) {
                auto* b = as<Budget>(w);
                return editorOf(b->Command33, b->Text5, b->Command35);
            },
        .editorAfter = editorAfter,
        .steps = QStringLiteral("SELECT ID, 环节序号 FROM 预算审核路径设置 ORDER BY ID"),
        .stepsAfter = QStringLiteral("1:1 2:2 3:3 4:4"),
    };
}

// 刷新列表 shows the other console's step 4: the new step follows it.
ReadDuringAdd planStepsRefreshed() {
    ReadDuringAdd row = planSteps(
        QStringLiteral("刷新列表"), [](QWidget* w) { click(as<Budget>(w)->Command36); },
        QStringLiteral("取消新增 [5] 确定 on"));
    row.save = [](QWidget* w) { click(as<Budget>(w)->Command35); };
    row.stepsAfter += QStringLiteral(" 5:5");
    return row;
}

// S2 picked: its steps are listed, and the step being added to S1 is given up.
ReadDuringAdd planStepsOfAnotherSystem() {
    return planSteps(
        QStringLiteral("another system picked"),
        [](QWidget* w) {
            auto* b = as<Budget>(w);
            b->SSTab1->setCurrentIndex(0);
            clickRow(b->MSFlexGrid1, 2);
            b->SSTab1->setCurrentIndex(3);
        },
        QStringLiteral("新增 [] 确定 off"));
}

// Step 3 renumbered meanwhile: 确定 is refused, the list read again and the add given up.
ReadDuringAdd planStepsRefused() {
    ReadDuringAdd row = planSteps(
        QStringLiteral("确定 refused"), [](QWidget* w) { click(as<Budget>(w)->Command35); },
        QStringLiteral("新增 [] 确定 off"));
    row.meanwhile = {QStringLiteral("UPDATE 预算审核路径设置 SET 环节序号 = 5 WHERE ID = 3")};
    row.said = {QStringLiteral("审批环节已被删除或修改，列表将重新读取")};
    row.stepsAfter = QStringLiteral("1:1 2:2 3:5");
    return row;
}

// The steps' table gone meanwhile: 刷新列表 says so as it reads the list and again as it works
// out the number, and the add is given up.
ReadDuringAdd planStepsReadFailing() {
    ReadDuringAdd row = planSteps(
        QStringLiteral("刷新列表 failing"), [](QWidget* w) { click(as<Budget>(w)->Command36); },
        QStringLiteral("新增 [] 确定 off"));
    row.meanwhile = {QStringLiteral("ALTER TABLE 预算审核路径设置 RENAME TO 旧审核路径")};
    row.said = {QStringLiteral("预算审核路径设置"), QStringLiteral("预算审核路径设置")};
    row.steps = QStringLiteral("SELECT ID, 环节序号 FROM 旧审核路径 ORDER BY ID");
    row.stepsAfter = QStringLiteral("1:1 2:2 3:3");
    return row;
}

// 确定 refused, and the steps' table gone while the window says so: the add is given up
// before the list is read again, which says once that it failed.
ReadDuringAdd planStepsRefusedReadFailing() {
    ReadDuringAdd row = planStepsRefused();
    row.name += QStringLiteral(", the list failing");
    row.meanwhileSaid = {QStringLiteral("ALTER TABLE 预算审核路径设置 RENAME TO 旧审核路径")};
    row.said << QStringLiteral("预算审核路径设置");
    row.steps = QStringLiteral("SELECT ID, 环节序号 FROM 旧审核路径 ORDER BY ID");
    return row;
}

// ---- 预算计划体系设置, 调整审批环节: steps 1 to 3 of path A1 (P01 to P03) ----

void budgetPathA1(FixtureDb& db) {
    testsupport::budgetSystemS1(db);
    db.exec(
        QStringLiteral("INSERT INTO 预算调整审批路径设置 (ID, 审批路径编号, 审批路径名称, 上限, "
                       "下限, 设置日期, 体系编号, 科目类别) VALUES (1, 'A1', '路径一', 100, 0, "
                       "'2026-01-01', 'S1', '全部科目')"));
    db.exec(
        QStringLiteral("INSERT INTO 预算调整审批路径 (ID, 审批路径编号, 审批序号, 部门编号, "
                       "岗位编号) VALUES (1, 'A1', 1, '01', 'P01'), (2, 'A1', 2, '0101', 'P02'), "
                       "(3, 'A1', 3, '0101', 'P03')"));
}

// A1 shown on its tab, its second step picked.
QWidget* openAdjustmentSteps() {
    QWidget* w = testsupport::openBudgetTab(4)();
    clickRow(as<Budget>(w)->MSFlexGrid5, 2);
    return w;
}

// 新增, the step on P03 of 0101.
void addAdjustmentStep(QWidget* w) {
    auto* b = as<Budget>(w);
    click(b->Command25[0]);
    // The posts of 0101 are listed since its step was shown.
    b->Text8[1]->setText(QStringLiteral("0101 财务部"));
    b->Text8[1]->setProperty("Tag", QStringLiteral("0101"));
    b->Combo16->setCurrentIndex(platform::FindItemValue(b->Combo16, QStringLiteral("P03")));
}

// A1 picked again lists the other console's step 4 and shows the first step.
ReadDuringAdd adjustmentStepsOfThePathPickedAgain() {
    return {
        .name = QStringLiteral("预算计划体系设置 调整审批环节 the path picked again"),
        .fixture = budgetPathA1,
        .open = openAdjustmentSteps,
        .add = addAdjustmentStep,
        .meanwhile = {QStringLiteral("INSERT INTO 预算调整审批路径 (ID, 审批路径编号, 审批序号, "
                                     "部门编号, 岗位编号) VALUES (4, 'A1', 4, '01', 'P01')")},
        .readAgain = [](QWidget* w) { clickRow(as<Budget>(w)->MSFlexGrid6, 1); },
        .editor =
            [](QWidget* w) {
                auto* b = as<Budget>(w);
                return editorOf(b->Command25[0], b->Text8[0], b->Command25[1]);
            },
        .editorAfter = QStringLiteral("新增 [1] 保存 on"),
        .steps = QStringLiteral("SELECT ID, 审批序号 FROM 预算调整审批路径 ORDER BY ID"),
        .stepsAfter = QStringLiteral("1:1 2:2 3:3 4:4"),
    };
}

// The steps' table gone meanwhile: A1 picked again says so, and the add is given up; 保存 then
// writes nothing.
ReadDuringAdd adjustmentStepsReadFailing() {
    return {
        .name = QStringLiteral("预算计划体系设置 调整审批环节 the path picked again, failing"),
        .fixture = budgetPathA1,
        .open = openAdjustmentSteps,
        .add = addAdjustmentStep,
        .meanwhile = {QStringLiteral("ALTER TABLE 预算调整审批路径 RENAME TO 旧调整审批路径")},
        .readAgain = [](QWidget* w) { clickRow(as<Budget>(w)->MSFlexGrid6, 1); },
        .said = {QStringLiteral("预算调整审批路径")},
        .editor = [](QWidget* w) { return as<Budget>(w)->Command25[0]->text(); },
        .editorAfter = QStringLiteral("新增"),
        .save = [](QWidget* w) { click(as<Budget>(w)->Command25[1]); },
        .steps = QStringLiteral("SELECT ID, 审批序号 FROM 旧调整审批路径 ORDER BY ID"),
        .stepsAfter = QStringLiteral("1:1 2:2 3:3"),
    };
}

// 新增 of a path while a step is being added: the steps are locked, and no step is being
// added any more.
ReadDuringAdd adjustmentStepsOfANewPath() {
    return {
        .name = QStringLiteral("预算计划体系设置 调整审批环节 a new path begun"),
        .fixture = budgetPathA1,
        .open = openAdjustmentSteps,
        .add = addAdjustmentStep,
        .meanwhile = {},
        .readAgain = [](QWidget* w) { click(as<Budget>(w)->Command20[0]); },
        .editor =
            [](QWidget* w) {
                const QPushButton* add = as<Budget>(w)->Command25[0];
                return add->text() +
                       (add->isEnabled() ? QStringLiteral(" on") : QStringLiteral(" off"));
            },
        .editorAfter = QStringLiteral("新增 off"),
        .steps = QStringLiteral("SELECT ID, 审批序号 FROM 预算调整审批路径 ORDER BY ID"),
        .stepsAfter = QStringLiteral("1:1 2:2 3:3"),
    };
}

// ---- 报销审批路径设置: steps 1 to 3 of path A1 (P01 to P03) ----

using Claims = frm报销审批路径设置;

void claimPathA1(FixtureDb& db) {
    db.addOrganization();
    db.exec(
        QStringLiteral("INSERT INTO 报销审批路径设置 (ID, 审批路径代号, 审批路径名称, "
                       "报销部门类别代号, 报销类别, 金额下限, 金额上限, 本部门主管审批) VALUES "
                       "(1, 'A1', '路径1', '01', '办公费用', 0, 5000, 0)"));
    db.exec(QStringLiteral(
        "INSERT INTO 报销审批路径 (ID, 报销审批ID, 审批环节序号, 部门代号, 岗位代号) "
        "VALUES (1, 1, 1, '01', 'P01'), (2, 1, 2, '0101', 'P02'), (3, 1, 3, "
        "'0101', 'P03')"));
}

QWidget* openClaimPaths() {
    return testsupport::openFromMenu<Claims>(QStringLiteral("报销审批路径设置"));
}

QString claimEditor(QWidget* w) {
    auto* c = as<Claims>(w);
    return editorOf(c->comSAdd, c->txtLinkNumber, c->comSSave);
}

// A1 picked again lists the other console's step 4 and shows the first step.
ReadDuringAdd claimStepsOfThePathPickedAgain() {
    return {
        .name = QStringLiteral("报销审批路径设置 the path picked again"),
        .fixture = claimPathA1,
        .open = openClaimPaths,
        .add = [](QWidget* w) { click(as<Claims>(w)->comSAdd); },
        .meanwhile = {QStringLiteral(
            "INSERT INTO 报销审批路径 (ID, 报销审批ID, 审批环节序号, 部门代号, 岗位代号) VALUES "
            "(4, 1, 4, '01', 'P01')")},
        .readAgain = [](QWidget* w) { clickRow(as<Claims>(w)->MSFlexGrid1, 1); },
        .editor = claimEditor,
        .editorAfter = QStringLiteral("新增 [1] 确定 on"),
        .steps = QStringLiteral("SELECT ID, 审批环节序号 FROM 报销审批路径 ORDER BY ID"),
        .stepsAfter = QStringLiteral("1:1 2:2 3:3 4:4"),
    };
}

// A1, and A2 with no step.
void claimPathsA1A2(FixtureDb& db) {
    claimPathA1(db);
    db.exec(
        QStringLiteral("INSERT INTO 报销审批路径设置 (ID, 审批路径代号, 审批路径名称, "
                       "报销部门类别代号, 报销类别, 金额下限, 金额上限, 本部门主管审批) VALUES "
                       "(2, 'A2', '路径2', '01', '办公费用', 5000, 9000, 0)"));
}

// 新增 of a path empties the step list; path A2, which has no step, picked next shows no step
// being added.
ReadDuringAdd claimStepsOfANewPathGivenUp() {
    return {
        .name = QStringLiteral("报销审批路径设置 a new path begun, another picked"),
        .fixture = claimPathsA1A2,
        .open = openClaimPaths,
        .add = [](QWidget* w) { click(as<Claims>(w)->comSAdd); },
        .meanwhile = {},
        .readAgain =
            [](QWidget* w) {
                auto* c = as<Claims>(w);
                click(c->comAdd);
                clickRow(c->MSFlexGrid1, 2);
            },
        .editor = claimEditor,
        .editorAfter = QStringLiteral("新增 [] 确定 on"),
        .steps = QStringLiteral("SELECT ID, 审批环节序号 FROM 报销审批路径 ORDER BY ID"),
        .stepsAfter = QStringLiteral("1:1 2:2 3:3"),
    };
}

// ---- 奖金类审批流程设置: steps 10, 11 and 12 of flow JL-000001 ----

// The flow picked again lists the other console's step: the step being added is given up.
ReadDuringAdd bonusStepsOfTheFlowPickedAgain() {
    using W = frm奖金类审批流程设置;
    return {
        .name = QStringLiteral("奖金类审批流程设置 the flow picked again"),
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
            [] {
                auto* w = testsupport::openFromMenu<W>(QStringLiteral("奖金类审批流程设置"),
                                                       {1400, 1000});
                clickRow(w->MSFlexGrid1, 1);
                return w;
            },
        .add =
            [](QWidget* w) {
                auto* f = as<W>(w);
                click(f->Command6);
                f->Text1[0]->setText(QStringLiteral("0101 财务部"));
                f->Text1[1]->setText(QStringLiteral("P03 出纳[王五]"));
            },
        .meanwhile = {QStringLiteral("INSERT INTO 奖金类审批流程详细 (ID, 编号, 序, 部门, 岗位) "
                                     "VALUES (13, 'JL-000001', 4, '01', 'P01')")},
        .readAgain = [](QWidget* w) { clickRow(as<W>(w)->MSFlexGrid1, 1); },
        .editor =
            [](QWidget* w) {
                auto* f = as<W>(w);
                return editorOf(f->Command6, f->Text1[2], f->Command2);
            },
        .editorAfter = QStringLiteral("新增 [] 保存 off"),
        .steps = QStringLiteral("SELECT ID, 序 FROM 奖金类审批流程详细 ORDER BY ID"),
        .stepsAfter = QStringLiteral("10:1 11:2 12:3 13:4"),
    };
}

// The flow deleted meanwhile: saving its departments says so and reads the flows again, none
// picked; the step being added is given up with the flow.
ReadDuringAdd bonusStepsOfAFlowGone() {
    using W = frm奖金类审批流程设置;
    ReadDuringAdd row = bonusStepsOfTheFlowPickedAgain();
    row.name = QStringLiteral("奖金类审批流程设置 the flow gone meanwhile");
    row.meanwhile = {QStringLiteral("DELETE FROM 奖金类审批流程设置 WHERE ID = 1")};
    row.readAgain = [](QWidget* w) {
        click(as<W>(w)->Command7);
        click(as<W>(w)->Command9);
    };
    row.said = {QStringLiteral("该审批流程已不存在，列表将重新读取")};
    row.stepsAfter = QStringLiteral("10:1 11:2 12:3");
    return row;
}

// ---- 合同类型设置: the route of HT01, steps 1 to 3 (P01 to P03) ----

using Contracts = frm合同类型设置;

void contractRouteHT01(FixtureDb& db) {
    testsupport::contractTypeHT01(db);
    db.exec(
        QStringLiteral("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号) "
                       "VALUES ('P04', '主管', '0101', 'B'), ('P05', '助理', '0101', 'B')"));
    db.exec(
        QStringLiteral("INSERT INTO 合同类型流转路径设置 (ID, 合同类型编号, 部门编号, 岗位编号, "
                       "决策权, 环节序号) VALUES (1, 'HT01', '01', 'P01', 0, 1), (2, 'HT01', "
                       "'0101', 'P02', 0, 2), (3, 'HT01', '0101', 'P03', 0, 3)"));
}

QWidget* openContractTypes() {
    return testsupport::openFromMenu<Contracts>(QStringLiteral("合同类型设置"));
}

// 新增, the step on P05 of 0101.
void addContractStep(QWidget* w) {
    auto* c = as<Contracts>(w);
    click(c->Command6);
    c->Text13->setText(QStringLiteral("0101 财务部"));
    c->Combo5->setEditText(QStringLiteral("P05 助理 []"));
}

// HT01 picked again lists the other console's step 4 and shows it.
ReadDuringAdd contractRouteOfTheTypePickedAgain() {
    return {
        .name = QStringLiteral("合同类型设置 流转路径 the type picked again"),
        .fixture = contractRouteHT01,
        .open = openContractTypes,
        .add = addContractStep,
        .meanwhile = {QStringLiteral(
            "INSERT INTO 合同类型流转路径设置 (ID, 合同类型编号, 部门编号, 岗位编号, 决策权, "
            "环节序号) VALUES (4, 'HT01', '0101', 'P04', 0, 4)")},
        .readAgain = [](QWidget* w) { clickRow(as<Contracts>(w)->MSFlexGrid1, 1); },
        .editor =
            [](QWidget* w) {
                auto* c = as<Contracts>(w);
                return editorOf(c->Command6, c->Text14, c->Command9);
            },
        .editorAfter = QStringLiteral("新增 [4] 保存 on"),
        .steps = QStringLiteral("SELECT ID, 环节序号 FROM 合同类型流转路径设置 ORDER BY ID"),
        .stepsAfter = QStringLiteral("1:1 2:2 3:3 4:4"),
    };
}

// ---- 文件默认流转路径设置: steps 1 to 4 of D1 (P01 to P04); P06 of 0102 is on none ----

using Route = frmXZ文件默认流转路径设置;

ReadDuringAdd documentRoute(const QString& name, const QString& meanwhile,
                            std::function<void(QWidget*)> readAgain, const QString& editorAfter) {
    return {
        .name = QStringLiteral("文件默认流转路径设置 ") + name,
        .fixture =
            [](FixtureDb& db) {
                testsupport::documentRouteFixture(db);
                testsupport::addPostP06(db);
            },
        .open = testsupport::openDocumentRoute,
        .add =
            [](QWidget* w) {
                auto* route = as<Route>(w);
                click(route->Command6);
                testsupport::pickRoutePost(route, QStringLiteral("0102"), QStringLiteral("P06"));
            },
        .meanwhile = {meanwhile},
        .readAgain = std::move(readAgain),
        // The editor, and the steps the list shows.
        .editor =
            [](QWidget* w) {
                auto* route = as<Route>(w);
                return editorOf(route->Command6, route->Text14, route->Command9) +
                       QStringLiteral(", listed ") + columnText(route->MSFlexGrid2, 5);
            },
        .editorAfter = editorAfter,
        .steps = QStringLiteral("SELECT ID, 环节序号 FROM XZ文件默认流转路径设置 ORDER BY ID"),
        .stepsAfter = QStringLiteral("1:1 2:2 3:3 4:4 5:5"),
    };
}

constexpr auto kStepFiveAtP01 =
    "INSERT INTO XZ文件默认流转路径设置 (ID, 文件编号, 部门编号, 岗位编号, 环节序号, 单级流转, "
    "需要回复) VALUES (5, 'D1', '01', 'P01', 5, 0, 0)";

// The window is left for another one and activated again: it reads its list.
void activateAgain(QWidget* w) {
    testsupport::turnToAnother(w);
    as<Route>(w)->Show();
}

// Activated again, the step being added follows the other console's step 5.
ReadDuringAdd documentRouteActivated() {
    ReadDuringAdd row =
        documentRoute(QStringLiteral("activated again"), QString::fromUtf8(kStepFiveAtP01),
                      activateAgain, QStringLiteral("取消 [6] 保存 on, listed 1 2 3 4 5"));
    row.save = [](QWidget* w) { click(as<Route>(w)->Command9); };
    row.stepsAfter += QStringLiteral(" 6:6");
    return row;
}

// P06 put on the route meanwhile: 保存 is refused, and the list read again shows it; the step
// being added, its post to be chosen again, follows it.
ReadDuringAdd documentRoutePostTaken() {
    ReadDuringAdd row = documentRoute(
        QStringLiteral("此岗位信息已存在"),
        QStringLiteral("INSERT INTO XZ文件默认流转路径设置 (ID, 文件编号, 部门编号, 岗位编号, "
                       "环节序号, 单级流转, 需要回复) VALUES (5, 'D1', '0102', 'P06', 5, 0, 0)"),
        [](QWidget* w) { click(as<Route>(w)->Command9); },
        QStringLiteral("取消 [6] 保存 on, listed 1 2 3 4 5"));
    row.said = {QStringLiteral("此岗位信息已存在！")};
    return row;
}

// Step 2 renumbered meanwhile: 保存 is refused, the list read again and the add given up.
ReadDuringAdd documentRouteRefused() {
    ReadDuringAdd row = documentRoute(
        QStringLiteral("保存 refused"),
        QStringLiteral("UPDATE XZ文件默认流转路径设置 SET 环节序号 = 5 WHERE ID = 2"),
        [](QWidget* w) { click(as<Route>(w)->Command9); },
        QStringLiteral("新增 [] 保存 off, listed 1 3 4 2"));
    row.said = {QStringLiteral("该流转环节已不存在或已被修改，列表将重新读取")};
    row.stepsAfter = QStringLiteral("1:1 2:5 3:3 4:4");
    return row;
}

// 保存 refused, and the route's table gone while the window says so: the add is given up before
// the list is read again, which says once that it failed.
ReadDuringAdd documentRouteRefusedReadFailing() {
    ReadDuringAdd row = documentRouteRefused();
    row.name += QStringLiteral(", the list failing");
    row.meanwhileSaid = {QStringLiteral("ALTER TABLE XZ文件默认流转路径设置 RENAME TO 旧流转路径")};
    row.said << QStringLiteral("XZ文件默认流转路径设置");
    row.editorAfter = QStringLiteral("新增 [] 保存 off, listed ");
    row.steps = QStringLiteral("SELECT ID, 环节序号 FROM 旧流转路径 ORDER BY ID");
    return row;
}

// The route's table gone meanwhile: activated again, the window says so as it reads the list
// and again as it works out the number, and the add is given up.
ReadDuringAdd documentRouteReadFailing() {
    ReadDuringAdd row =
        documentRoute(QStringLiteral("activated again, failing"),
                      QStringLiteral("ALTER TABLE XZ文件默认流转路径设置 RENAME TO 旧流转路径"),
                      activateAgain, QStringLiteral("新增 [] 保存 off, listed "));
    row.said = {QStringLiteral("XZ文件默认流转路径设置"), QStringLiteral("XZ文件默认流转路径设置")};
    row.steps = QStringLiteral("SELECT ID, 环节序号 FROM 旧流转路径 ORDER BY ID");
    row.stepsAfter = QStringLiteral("1:1 2:2 3:3 4:4");
    return row;
}

const QList<ReadDuringAdd>& readsDuringAdds() {
    static const QList<ReadDuringAdd> all{
        planStepsRefreshed(),
        planStepsOfAnotherSystem(),
        planStepsRefused(),
        planStepsReadFailing(),
        planStepsRefusedReadFailing(),
        adjustmentStepsOfThePathPickedAgain(),
        adjustmentStepsReadFailing(),
        adjustmentStepsOfANewPath(),
        claimStepsOfThePathPickedAgain(),
        claimStepsOfANewPathGivenUp(),
        bonusStepsOfTheFlowPickedAgain(),
        bonusStepsOfAFlowGone(),
        contractRouteOfTheTypePickedAgain(),
        documentRouteActivated(),
        documentRoutePostTaken(),
        documentRouteRefused(),
        documentRouteRefusedReadFailing(),
        documentRouteReadFailing(),
    };
    return all;
}

// ---- An add ended by a pick, or by the step written ----

// The user begins an add and picks a step of the list, or writes the step being added: the add
// is over, and the next 保存 writes the step the editor shows, adding none.
struct SaveAfterAdd {
    QString name;
    std::function<void(FixtureDb&)> fixture;
    std::function<QWidget*()> open;
    // 新增, then the pick, or the new step filled in and written.
    std::function<void(QWidget*)> add;
    // The step shown changed, or left as it is, and written; what the window says then.
    std::function<void(QWidget*)> save;
    // "ID:number" of the steps, in the end.
    QString steps;
    QString stepsAfter;
    QStringList said = {};
};

// Step 2 picked and given P03: steps 2 and 3 hold it.
SaveAfterAdd adjustmentStepPicked() {
    return {
        .name = QStringLiteral("预算计划体系设置 调整审批环节 a step picked"),
        .fixture = budgetPathA1,
        .open = openAdjustmentSteps,
        .add =
            [](QWidget* w) {
                click(as<Budget>(w)->Command25[0]);
                clickRow(as<Budget>(w)->MSFlexGrid5, 2);
            },
        .save =
            [](QWidget* w) {
                auto* b = as<Budget>(w);
                b->Combo16->setCurrentIndex(
                    platform::FindItemValue(b->Combo16, QStringLiteral("P03")));
                click(b->Command25[1]);
            },
        .steps = QStringLiteral(
            "SELECT ID, 审批序号 FROM 预算调整审批路径 WHERE 岗位编号 = 'P03' ORDER BY ID"),
        .stepsAfter = QStringLiteral("2:2 3:3"),
    };
}

SaveAfterAdd adjustmentStepWritten() {
    return {
        .name = QStringLiteral("预算计划体系设置 调整审批环节 the step added written"),
        .fixture = budgetPathA1,
        .open = openAdjustmentSteps,
        .add =
            [](QWidget* w) {
                addAdjustmentStep(w);
                click(as<Budget>(w)->Command25[1]);
            },
        .save = [](QWidget* w) { click(as<Budget>(w)->Command25[1]); },
        .steps = QStringLiteral("SELECT ID, 审批序号 FROM 预算调整审批路径 ORDER BY ID"),
        .stepsAfter = QStringLiteral("1:1 2:2 3:3 4:4"),
    };
}

// Step 2 picked and given P03: steps 2 and 3 hold it.
SaveAfterAdd claimStepPicked() {
    return {
        .name = QStringLiteral("报销审批路径设置 a step picked"),
        .fixture = claimPathA1,
        .open = openClaimPaths,
        .add =
            [](QWidget* w) {
                click(as<Claims>(w)->comSAdd);
                clickRow(as<Claims>(w)->MSFlexGrid2, 2);
            },
        .save =
            [](QWidget* w) {
                auto* c = as<Claims>(w);
                c->cobGW->setCurrentIndex(c->cobGW->findText(QStringLiteral("P03 出纳[李四]")));
                click(c->comSSave);
            },
        .steps = QStringLiteral(
            "SELECT ID, 审批环节序号 FROM 报销审批路径 WHERE 岗位代号 = 'P03' ORDER BY ID"),
        .stepsAfter = QStringLiteral("2:2 3:3"),
    };
}

// 0101 from the drop-down offers its posts, the first one chosen.
void pickClaimFinance(QWidget* w) {
    auto* c = as<Claims>(w);
    testsupport::openDropDown(c->Command1);
    platform::TreeNode* finance = c->TreeView1->Node(QStringLiteral("$0101"));
    finance->EnsureVisible();
    testsupport::clickOnScreen(c->TreeView1->viewport(),
                               c->TreeView1->visualItemRect(finance).center());
}

SaveAfterAdd claimStepWritten() {
    return {
        .name = QStringLiteral("报销审批路径设置 the step added written"),
        .fixture = claimPathA1,
        .open = openClaimPaths,
        .add =
            [](QWidget* w) {
                click(as<Claims>(w)->comSAdd);
                pickClaimFinance(w);
                click(as<Claims>(w)->comSSave);
            },
        .save = [](QWidget* w) { click(as<Claims>(w)->comSSave); },
        .steps = QStringLiteral("SELECT ID, 审批环节序号 FROM 报销审批路径 ORDER BY ID"),
        .stepsAfter = QStringLiteral("1:1 2:2 3:3 4:4"),
    };
}

// An add given up, then A2, which has no step, picked: 确定 on a step typed in finds nothing to
// edit, and adds none.
SaveAfterAdd claimStepOfAPathWithoutSteps() {
    return {
        .name = QStringLiteral("报销审批路径设置 an add given up, a path without steps picked"),
        .fixture = claimPathsA1A2,
        .open = openClaimPaths,
        .add =
            [](QWidget* w) {
                auto* c = as<Claims>(w);
                click(c->comSAdd);
                click(c->comSAdd);
                clickRow(c->MSFlexGrid1, 2);
            },
        .save =
            [](QWidget* w) {
                as<Claims>(w)->txtLinkNumber->setText(QStringLiteral("1"));
                pickClaimFinance(w);
                click(as<Claims>(w)->comSSave);
            },
        .steps = QStringLiteral("SELECT ID, 审批环节序号 FROM 报销审批路径 ORDER BY ID"),
        .stepsAfter = QStringLiteral("1:1 2:2 3:3"),
        .said = {QStringLiteral("没有可以编辑的信息,请重新查询!")},
    };
}

// Step 2 picked and given P05: step 2 holds it.
SaveAfterAdd contractStepPicked() {
    return {
        .name = QStringLiteral("合同类型设置 流转路径 a step picked"),
        .fixture = contractRouteHT01,
        .open = openContractTypes,
        .add =
            [](QWidget* w) {
                click(as<Contracts>(w)->Command6);
                clickRow(as<Contracts>(w)->MSFlexGrid2, 2);
            },
        .save =
            [](QWidget* w) {
                auto* c = as<Contracts>(w);
                c->Combo5->setEditText(QStringLiteral("P05 助理 []"));
                click(c->Command9);
            },
        .steps = QStringLiteral(
            "SELECT ID, 环节序号 FROM 合同类型流转路径设置 WHERE 岗位编号 = 'P05' ORDER BY ID"),
        .stepsAfter = QStringLiteral("2:2"),
    };
}

SaveAfterAdd contractStepWritten() {
    return {
        .name = QStringLiteral("合同类型设置 流转路径 the step added written"),
        .fixture = contractRouteHT01,
        .open = openContractTypes,
        .add =
            [](QWidget* w) {
                addContractStep(w);
                click(as<Contracts>(w)->Command9);
            },
        .save = [](QWidget* w) { click(as<Contracts>(w)->Command9); },
        .steps = QStringLiteral("SELECT ID, 环节序号 FROM 合同类型流转路径设置 ORDER BY ID"),
        .stepsAfter = QStringLiteral("1:1 2:2 3:3 4:4"),
    };
}

// Step 2 picked and given 需要回复: step 2 holds it.
SaveAfterAdd documentRouteStepPicked() {
    return {
        .name = QStringLiteral("文件默认流转路径设置 a step picked"),
        .fixture = testsupport::documentRouteFixture,
        .open = testsupport::openDocumentRoute,
        .add =
            [](QWidget* w) {
                click(as<Route>(w)->Command6);
                clickRow(as<Route>(w)->MSFlexGrid2, 2);
            },
        .save =
            [](QWidget* w) {
                as<Route>(w)->Check2->setChecked(true);
                click(as<Route>(w)->Command9);
            },
        .steps = QStringLiteral(
            "SELECT ID, 环节序号 FROM XZ文件默认流转路径设置 WHERE 需要回复 = 1 ORDER BY ID"),
        .stepsAfter = QStringLiteral("2:2"),
    };
}

const QList<SaveAfterAdd>& savesAfterAdds() {
    static const QList<SaveAfterAdd> all{
        adjustmentStepPicked(), adjustmentStepWritten(),        claimStepPicked(),
        claimStepWritten(),     claimStepOfAPathWithoutSteps(), contractStepPicked(),
        contractStepWritten(),  documentRouteStepPicked(),
    };
    return all;
}

}  // namespace

class TestProposedNumber : public testsupport::WindowRowSuite {
    Q_OBJECT

private slots:
    void theNumberWrittenIsTheOneShown_data() { testsupport::addCaseRows(readsDuringAdds()); }
    void theNumberWrittenIsTheOneShown() {
        QFETCH(int, index);
        const ReadDuringAdd& row = readsDuringAdds()[index];
        testsupport::RowWindow opened(db(), row);
        QWidget* w = opened.window();
        QVERIFY(w != nullptr);
        opened.act({}, [&] { row.add(w); });
        if (QTest::currentTestFailed()) {
            return;
        }
        for (const QString& sql : row.meanwhile) {
            db().exec(sql);
        }
        QList<testsupport::Box> said;
        for (const QString& text : row.said) {
            said << testsupport::Box{text};
        }
        if (!said.isEmpty()) {
            said.front().whileShown = [&] {
                for (const QString& sql : row.meanwhileSaid) {
                    db().exec(sql);
                }
            };
        }
        opened.act(said, [&] { row.readAgain(w); });
        if (QTest::currentTestFailed()) {
            return;
        }
        QCOMPARE(row.editor(w), row.editorAfter);
        if (row.save) {
            opened.act({}, [&] { row.save(w); });
            if (QTest::currentTestFailed()) {
                return;
            }
        }
        QCOMPARE(testsupport::numberPairs(db().conn(), row.steps), row.stepsAfter);
    }

    void aSaveAfterTheAddWritesTheStepShown_data() { testsupport::addCaseRows(savesAfterAdds()); }
    void aSaveAfterTheAddWritesTheStepShown() {
        QFETCH(int, index);
        const SaveAfterAdd& row = savesAfterAdds()[index];
        testsupport::RowWindow opened(db(), row);
        QWidget* w = opened.window();
        QVERIFY(w != nullptr);
        opened.act({}, [&] { row.add(w); });
        if (QTest::currentTestFailed()) {
            return;
        }
        QList<testsupport::Box> said;
        for (const QString& text : row.said) {
            said << testsupport::Box{text};
        }
        opened.act(said, [&] { row.save(w); });
        if (QTest::currentTestFailed()) {
            return;
        }
        QCOMPARE(testsupport::numberPairs(db().conn(), row.steps), row.stepsAfter);
    }
};

QELMORA_TEST_SUITE(TestProposedNumber)
#include "tst_proposed_number.moc"
